#pragma once

#include <memory>
#include <string>

#include "service/service.h"

namespace httplib {
class Server;
}

namespace vorlith::service {

// The service over HTTP for a deployment with many users. Preflights (OPTIONS)
// answer 204 without authentication; everything else goes to the service, which
// knows only the bearer token (cookies are never read).
class HttpServer {
 public:
  HttpServer(const Service& service, Log& log);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds to host:port (0 picks a free port); returns the port, or -1.
  int bind(const std::string& host, int port);
  // Serves until stop(); returns false when serving failed.
  bool serve();
  void stop();

 private:
  const Service& service_;
  Log& log_;
  std::unique_ptr<httplib::Server> server_;
  int listening_socket_ = -1;
};

}  // namespace vorlith::service
