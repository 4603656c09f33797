#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "service/log.h"
#include "service/storage.h"

namespace vorlith::service {

struct SmtpSettings {
  std::string url;  // smtp://host:587 or smtps://host:465
  std::string from;
  std::string user;
  std::string password;  // from the environment, never from the command line
  bool configured() const { return !url.empty() && !from.empty(); }
};

// The mail message as sent: headers and the text body, lines ending in CRLF.
std::string mail_message(const OutgoingMail& mail, const std::string& from, const std::string& date);

// Hands the outbox to an SMTP relay (libcurl), a few messages at a time, and
// marks each one sent. A message that fails stays in the outbox for the next round.
class MailRelay {
 public:
  MailRelay(Storage& storage, Log& log, SmtpSettings settings);
  ~MailRelay();
  MailRelay(const MailRelay&) = delete;
  MailRelay& operator=(const MailRelay&) = delete;

  // One round; returns how many were sent.
  int send_pending();

 private:
  void run();

  Storage& storage_;
  Log& log_;
  SmtpSettings settings_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace vorlith::service
