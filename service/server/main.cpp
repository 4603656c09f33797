// vorlith-service: the Vorlith service over HTTP for a deployment with many
// users. Listens on the loopback address unless told otherwise.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "service/server/http_server.h"
#include "service/server/mail_relay.h"
#include "service/sqlite_storage.h"
#include "vorlith/version.h"

namespace {

// Printed for --help, for an unknown option, for an option without a value, and when --db or the
// port is missing.
constexpr const char* kUsage = R"(Usage: vorlith-service --db FILE [options]

Serves the Vorlith service's /api/ routes over HTTP.

  --listen HOST:PORT      address to listen on (default 127.0.0.1:8080)
  --db FILE               the SQLite database (created when missing)
  --link-base URL         start of the links in messages (default app://main)
  --download-url URL      offered by /api/version
  --smtp-url URL          smtp:// or smtps:// relay for the outbox
  --smtp-from ADDRESS     sender of the messages
  --smtp-user NAME        relay user; the password is read from VORLITH_SMTP_PASSWORD
)";

// Set only while serve runs. Captureless signal handlers can reach the server only through a
// global.
vorlith::service::HttpServer* running = nullptr;

}  // namespace

int main(int argc, char** argv) {
  using namespace vorlith::service;
  std::string listen = "127.0.0.1:8080";
  std::string db;
  ServiceConfig config;
  config.version = vorlith::kVersion;
  SmtpSettings smtp;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes the next argument as this option's value and moves i past it. An option given last,
    // with no value, exits with status 2.
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "vorlith-service: " << arg << " needs a value\n" << kUsage;
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--listen") listen = value();
    else if (arg == "--db") db = value();
    else if (arg == "--link-base") config.link_base = value();
    else if (arg == "--download-url") config.download_url = value();
    else if (arg == "--smtp-url") smtp.url = value();
    else if (arg == "--smtp-from") smtp.from = value();
    else if (arg == "--smtp-user") smtp.user = value();
    else if (arg == "--help") {
      std::cout << kUsage;
      return 0;
    } else {
      std::cerr << "vorlith-service: unknown option " << arg << "\n" << kUsage;
      return 2;
    }
  }
  const auto colon = listen.rfind(':');
  if (db.empty() || colon == std::string::npos) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string host = listen.substr(0, colon);
  const int port = std::atoi(listen.c_str() + colon + 1);
  // The SMTP password comes only from the environment, so it never appears in the process
  // arguments.
  if (const char* password = std::getenv("VORLITH_SMTP_PASSWORD")) smtp.password = password;

  Log log;
  try {
    SqliteStorage storage(db);
    Service service(storage, log, config);
    // Declared after storage and service, so it is destroyed before them; its destructor joins a
    // worker that still uses storage.
    std::unique_ptr<MailRelay> relay;
    if (smtp.configured()) {
      relay = std::make_unique<MailRelay>(storage, log, smtp);
      log.write("mail goes through " + smtp.url);
    } else {
      log.write("mail is not configured (--smtp-url, --smtp-from): messages stay in the outbox table");
    }
    HttpServer server(service, log);
    // Returns the port actually bound, which differs from the one asked for when that was 0, or a
    // negative value on failure.
    const int bound = server.bind(host, port);
    if (bound < 0) {
      std::cerr << "vorlith-service: cannot listen on " << listen << "\n";
      return 1;
    }
    log.write("listening on http://" + host + ":" + std::to_string(bound));
    running = &server;
    // Captureless lambdas convert to the plain function pointers std::signal needs.
    std::signal(SIGINT, [](int) { running->stop(); });
    std::signal(SIGTERM, [](int) { running->stop(); });
    // Blocks until a signal handler calls stop; then the relay, service and storage are destroyed
    // in reverse order.
    server.serve();
    running = nullptr;
  } catch (const std::exception& error) {
    std::cerr << "vorlith-service: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
