/*
 * Renders outgoing mail as plain-text messages and hands the storage's outbox to an SMTP relay
 * through libcurl, from a background worker thread. The constructor initialises libcurl and starts
 * the worker. run calls send_pending, then waits 15 seconds or until the destructor sets stopping_
 * under the mutex and notifies. Each round takes up to 20 unsent messages, renders each with the
 * current time and uploads it through read_upload. A message is marked sent only after libcurl
 * reports success; the first failure ends the round. The destructor joins the worker before
 * curl_global_cleanup.
 */
#include "service/server/mail_relay.h"

#include <curl/curl.h>

#include <chrono>
#include <ctime>
#include <cstring>

namespace vorlith::service {

namespace {

// The message text and how much of it libcurl has read so far; offset never passes data.size().
struct Upload {
  std::string data;
  std::size_t offset = 0;
};

// libcurl's read callback copies the next min(size*count, remaining) bytes. For a 1000-byte
// message and a 640-byte buffer it returns 640, then 360, then 0, and the 0 ends the upload.
std::size_t read_upload(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto* upload = static_cast<Upload*>(user);
  const std::size_t n = std::min(size * count, upload->data.size() - upload->offset);
  std::memcpy(buffer, upload->data.data() + upload->offset, n);
  upload->offset += n;
  return n;
}

// Header values come from the service's own texts and a checked address; line
// breaks are removed all the same, so nothing can add a header.
std::string header_value(std::string text) {
  for (auto& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

// The Date-header form of the current time. The zone is written as +0000 because gmtime_r gives
// UTC.
std::string rfc2822_now() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &parts);
  return text;
}

}  // namespace

std::string mail_message(const OutgoingMail& mail, const std::string& from, const std::string& date) {
  std::string body;
  // Each LF becomes CRLF and bare CRs are dropped, so "a\r\nb" and "a\nb" both give "a\r\nb".
  for (const char c : mail.body) {
    if (c == '\n') body += "\r\n";
    else if (c != '\r') body += c;
  }
  // Headers, an empty line, then the body. The recipient, sender and subject pass through
  // header_value, so none of them can start a new header line.
  return "Date: " + date + "\r\nTo: <" + header_value(mail.recipient) + ">\r\nFrom: <" + header_value(from) +
         ">\r\nSubject: " + header_value(mail.subject) +
         "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" +
         body;
}

MailRelay::MailRelay(Storage& storage, Log& log, SmtpSettings settings)
    : storage_(storage), log_(log), settings_(std::move(settings)) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  worker_ = std::thread([this] { run(); });
}

MailRelay::~MailRelay() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Notified after the lock is released. The worker's wait predicate then sees stopping_, run
  // returns, and the join completes before libcurl is cleaned up.
  wake_.notify_all();
  worker_.join();
  curl_global_cleanup();
}

int MailRelay::send_pending() {
  int sent = 0;
  // At most 20 messages per round; the rest wait for later rounds.
  for (const auto& mail : storage_.unsent_mail(20)) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) break;
    Upload upload{mail_message(mail, settings_.from, rfc2822_now())};
    // The recipient list belongs to this loop and is freed after the transfer, whatever its
    // result.
    curl_slist* recipients = curl_slist_append(nullptr, ("<" + mail.recipient + ">").c_str());
    curl_easy_setopt(curl, CURLOPT_URL, settings_.url.c_str());
    // CURLUSESSL_ALL makes the transfer fail rather than go unencrypted when TLS cannot be used.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    // Credentials are set only when a user is configured.
    if (!settings_.user.empty()) {
      curl_easy_setopt(curl, CURLOPT_USERNAME, settings_.user.c_str());
      curl_easy_setopt(curl, CURLOPT_PASSWORD, settings_.password.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, ("<" + settings_.from + ">").c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, read_upload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    const CURLcode result = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (result != CURLE_OK) {
      // The reason only: the message holds a link that must stay out of the log.
      log_.write(std::string("mail ") + std::to_string(mail.id) + " not sent: " + curl_easy_strerror(result));
      // The first failure ends the round. This message and the rest stay unsent until the next
      // round, 15 seconds later.
      break;
    }
    // Marked sent only after a successful transfer, so a crash before this point means the message
    // is sent again.
    storage_.mark_mail_sent(mail.id, static_cast<Seconds>(std::time(nullptr)));
    ++sent;
  }
  return sent;
}

void MailRelay::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    lock.unlock();
    try {
      send_pending();
    } catch (const std::exception& error) {
      log_.write(std::string("mail relay: ") + error.what());
    }
    lock.lock();
    // Waits with the lock held, so stopping_ is read under the mutex. The wait returns early when
    // the destructor sets it, otherwise after 15 seconds for the next round.
    wake_.wait_for(lock, std::chrono::seconds(15), [this] { return stopping_; });
  }
}

}  // namespace vorlith::service
