#include "service/server/http_server.h"

#include <httplib.h>
#include <sys/socket.h>

namespace vorlith::service {

namespace {

constexpr std::size_t kMaxBody = 1 << 20;
// One worker serves one connection for as long as it is kept alive, so there are
// as many as the clients a deployment expects at once; the rest wait their turn.
constexpr std::size_t kWorkers = 256;
// A kept-alive connection serves many requests: closing it every few requests
// makes a busy client resend on a connection that has just gone.
constexpr std::size_t kRequestsPerConnection = 10000;

void answer(const Response& reply, httplib::Response& out) {
  out.status = reply.status;
  if (!reply.allow.empty()) out.set_header("Allow", reply.allow);
  if (reply.retry_after > 0) out.set_header("Retry-After", std::to_string(reply.retry_after));
  out.set_header("Cache-Control", "no-store");
  out.set_header("X-Content-Type-Options", "nosniff");
  if (reply.status != 204) out.set_content(reply.body_text(), "application/json; charset=utf-8");
}

// The cross-origin headers every reply carries: the request's own Origin echoed
// exactly (never "*"), with credentials, the two request headers the pages send
// and the four methods. Without an Origin there is nothing to allow.
void add_cross_origin_headers(const std::string& origin, httplib::Response& out) {
  if (out.has_header("Vary")) return;  // already there: error replies pass here twice
  out.set_header("Vary", "Origin");
  if (origin.empty()) return;
  out.set_header("Access-Control-Allow-Origin", origin);
  out.set_header("Access-Control-Allow-Credentials", "true");
  out.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
  out.set_header("Access-Control-Allow-Methods", "GET, POST, DELETE, OPTIONS");
}

}  // namespace

HttpServer::HttpServer(const Service& service, Log& log)
    : service_(service), log_(log), server_(std::make_unique<httplib::Server>()) {
  server_->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
  server_->set_payload_max_length(kMaxBody);
  server_->set_keep_alive_max_count(kRequestsPerConnection);
  // A reply leaves as headers and body in separate writes; with Nagle's
  // algorithm the body waits for the client's delayed acknowledgement.
  server_->set_tcp_nodelay(true);
  server_->set_socket_options([this](socket_t socket) {
    httplib::default_socket_options(socket);
    listening_socket_ = socket;
  });

  const auto handle = [this](const httplib::Request& in, httplib::Response& out) {
    auto request = Request::from_target(in.method, in.target, in.get_header_value("Authorization"), in.body);
    // The peer's address, never a forwarding header a client could write itself.
    request.client_address = in.remote_addr;
    answer(service_.handle(request), out);
  };
  server_->Get(".*", handle);
  server_->Post(".*", handle);
  server_->Delete(".*", handle);
  server_->Options(".*", [](const httplib::Request&, httplib::Response& out) { out.status = 204; });
  // Replies httplib makes itself (a method it does not route, a body too large)
  // say why in the service's form.
  server_->set_error_handler([](const httplib::Request& in, httplib::Response& out) {
    if (out.body.empty()) answer(Response(out.status, {{"error", "The request could not be served."}}), out);
    add_cross_origin_headers(in.get_header_value("Origin"), out);
  });
  // Last, for every reply: the cross-origin headers.
  server_->set_post_routing_handler([](const httplib::Request& in, httplib::Response& out) {
    add_cross_origin_headers(in.get_header_value("Origin"), out);
  });
  server_->set_exception_handler([this](const httplib::Request& in, httplib::Response& out, std::exception_ptr) {
    log_.write("failed: " + in.method + " " + in.path);
    answer(Response(500, {{"error", "The service could not answer. Please try again."}}), out);
  });
}

HttpServer::~HttpServer() { stop(); }

int HttpServer::bind(const std::string& host, int port) {
  const int bound = port == 0 ? server_->bind_to_any_port(host) : (server_->bind_to_port(host, port) ? port : -1);
  // The library listens with a queue of 5 connections: when many clients
  // connect at once the rest are dropped and retried a second or more later.
  // Listening again only lengthens the queue (to the system's limit).
  if (bound > 0 && listening_socket_ >= 0) ::listen(listening_socket_, SOMAXCONN);
  return bound;
}

bool HttpServer::serve() { return server_->listen_after_bind(); }

void HttpServer::stop() {
  if (server_->is_running()) server_->stop();
}

}  // namespace vorlith::service
