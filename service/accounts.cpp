// The account routes: sign-in, registration, e-mail verification, password
// reset and the account's own settings. Authentication is the bearer token only.
#include <algorithm>
#include <memory>

#include "engine/common/utf8.h"
#include "service/crypto.h"
#include "service/routes.h"
#include "service/sign_in_limit.h"

namespace vorlith::service {

namespace {

// The minimum is counted in characters and the maximum in bytes, so a password of multi-byte
// characters still stays under the byte cap.
constexpr std::size_t kMinPasswordLength = 10;   // characters
constexpr std::size_t kMaxPasswordBytes = 1024;  // hashing cost is bounded whatever is sent
constexpr std::size_t kMaxNameLength = 100;      // characters
constexpr std::size_t kMaxEmailBytes = 254;

// Counts bytes that are not UTF-8 continuation bytes (10xxxxxx): "é" is 0xC3 0xA9 and counts as
// one. It does not check that the text is valid.
std::size_t character_count(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Strips only ASCII space, tab, CR and LF; text made only of these gives an empty string.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Declared ahead because checked_email uses it before its definition below.
std::string lowercase(std::string text);

// A plausible address: one '@' with text on both sides, a dot in the domain, no
// spaces or control characters. Whether it reaches anyone the verification shows.
std::string checked_email(const std::string& given) {
  std::string email = trimmed(given);
  const auto at = email.find('@');
  const bool plausible = !email.empty() && email.size() <= kMaxEmailBytes && at != std::string::npos && at > 0 &&
                         email.find('@', at + 1) == std::string::npos &&
                         email.find('.', at + 2) != std::string::npos && email.back() != '.' &&
                         std::none_of(email.begin(), email.end(),
                                      [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
  if (!plausible) throw ServiceFailure(400, "Please enter a valid email address.");
  // Only ASCII A to Z are folded; other bytes are kept as given.
  return lowercase(std::move(email));
}

void check_new_password(const std::string& password) {
  // The length rule is checked before the byte cap, so a short password always gets the length
  // message.
  if (character_count(password) < kMinPasswordLength) {
    throw ServiceFailure(400, "The password must be at least 10 characters long.");
  }
  if (password.size() > kMaxPasswordBytes) throw ServiceFailure(400, "The password is too long.");
}

std::string checked_name(const std::string& given) {
  std::string name = trimmed(given);
  // Validity is checked after trimming, and an empty name passes every check here.
  if (!engine::is_valid_utf8(name)) throw ServiceFailure(400, "The name is not valid text.");
  if (character_count(name) > kMaxNameLength) throw ServiceFailure(400, "The name can be at most 100 characters long.");
  return name;
}

// Works byte by byte on ASCII only, which leaves multi-byte UTF-8 sequences untouched.
std::string lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return text;
}

// A guesser gets a few tries per account; a network address, which many people
// may share, gets more across every account it tries.
constexpr SignInLimits kPerAccount{.failures_before_wait = 5};
constexpr SignInLimits kPerAddress{.failures_before_wait = 20};

// createdAt goes out as ISO text, and the password hash is not among the members.
Json user_json(const User& user) {
  return {{"id", user.id},
          {"name", user.name},
          {"email", user.email},
          {"emailVerified", user.verified},
          {"createdAt", iso_time(user.created_at)}};
}

// The route lambdas capture this together with a shared_ptr to it, so the object must be owned by
// a shared_ptr before add_routes runs or shared_from_this fails.
class Accounts : public std::enable_shared_from_this<Accounts> {
 public:
  // The throw-away hash is made once at construction, from a random token and with the same cost
  // setting as real hashes.
  explicit Accounts(const RouteContext& context)
      : context_(context), storage_(context.storage), dummy_hash_(hash_password(new_token(), context.config.password_cost)) {}

  std::optional<std::pair<User, std::string>> signed_in(const Request& request) const {
    static constexpr std::string_view kBearer = "Bearer ";
    // The header must start with "Bearer " and carry at least one more character; anything else
    // counts as signed out rather than as an error.
    if (request.authorization.size() <= kBearer.size() || request.authorization.compare(0, kBearer.size(), kBearer) != 0) {
      return std::nullopt;
    }
    // Only the token's digest is looked up. It is returned too, so callers can end this one
    // session or spare it.
    const std::string digest = token_digest(std::string_view(request.authorization).substr(kBearer.size()));
    auto user = storage_.session_user(digest, context_.now());
    if (!user) return std::nullopt;
    return std::make_pair(std::move(*user), digest);
  }

  std::pair<User, std::string> require_user(const Request& request) const {
    auto found = signed_in(request);
    if (!found) throw ServiceFailure(401, "Please sign in.");
    return std::move(*found);
  }

  // Compares against a throw-away hash when there is no account, so the time
  // taken does not tell which addresses have one.
  bool password_ok(const std::optional<User>& user, const std::string& password) const {
    // Oversized input is refused before any hashing, whether or not the account exists.
    if (password.size() > kMaxPasswordBytes) return false;
    if (!user) {
      (void)password_matches(dummy_hash_, password);
      return false;
    }
    return password_matches(user->password_hash, password);
  }

  // Checks a password against the guessing limits of the account and of the
  // client's address: a key that has failed too often gets a 429 without its
  // password being looked at, and every wrong password counts against both.
  bool password_ok_within_limits(const Request& request, const std::string& email, const std::optional<User>& user,
                                 const std::string& password) {
    std::vector<SignInLimiter::Key> keys{{"account:" + lowercase(email), kPerAccount}};
    if (!request.client_address.empty()) keys.push_back({"address:" + request.client_address, kPerAddress});
    const Seconds now = context_.now();
    // The wait check comes before the password is looked at, so a held-back key gets 429 even with
    // the right password.
    if (const Seconds wait = limiter_.wait(keys, now); wait > 0) {
      context_.log.write("held back a sign-in for " + std::to_string(wait) + " s");
      throw ServiceFailure(429, "Too many attempts. Please wait " + wait_text(wait) + " and try again.",
                           "TOO_MANY_ATTEMPTS", wait);
    }
    if (!password_ok(user, password)) {
      // A failure is recorded against every key in the list.
      limiter_.failed(keys, now);
      return false;
    }
    // A success is reported only for the account key; the address key is not told about it.
    limiter_.succeeded(keys.front().name);
    return true;
  }

  // Only the digest goes to storage, and the plain token is returned to the caller.
  std::string issue(TokenKind kind, std::int64_t user_id, Seconds lifetime) const {
    std::string token = new_token();
    storage_.add_token({token_digest(token), kind, user_id, context_.now() + lifetime});
    return token;
  }

  // A new link replaces the ones sent before; the message goes to the outbox.
  void send_link(const User& user, TokenKind kind) const {
    const bool verification = kind == TokenKind::Verification;
    // Deleting the old tokens and issuing the new one happen in one transaction, so earlier links
    // of this kind stop working when the new one is stored.
    storage_.in_transaction([&] {
      storage_.delete_tokens(user.id, kind);
      const std::string token =
          issue(kind, user.id, verification ? context_.config.verification_lifetime : context_.config.reset_lifetime);
      const std::string link =
          context_.config.link_base + (verification ? "/verify-email?token=" : "/reset-password?token=") + token;
      OutgoingMail mail;
      mail.user_id = user.id;
      mail.recipient = user.email;
      mail.kind = verification ? "verification" : "reset";
      mail.subject = verification ? "Confirm your Vorlith account" : "Reset your Vorlith password";
      mail.body = verification ? "Welcome to Vorlith. Open this link to activate your account:\n\n" + link +
                                     "\n\nThe link expires in 24 hours. If you did not create an account, ignore this message.\n"
                               : "Someone asked to reset the password of your Vorlith account. Open this link to choose a "
                                 "new one:\n\n" + link +
                                     "\n\nThe link expires in 1 hour. If it was not you, ignore this message: your "
                                     "password stays as it is.\n";
      mail.link = link;
      mail.created_at = context_.now();
      // The mail is queued in storage, not sent here.
      storage_.add_mail(mail);
    });
    context_.log.write(std::string("queued ") + (verification ? "verification" : "reset") + " mail for account " +
                       std::to_string(user.id));
  }

  void add_routes(RouteTable& table) {
    // Answers 200 with a null user when signed out, instead of 401.
    table.add("GET", "/api/auth/me", [this, keep = shared_from_this()](const Call& call) -> Response {
      const auto found = signed_in(call.request);
      return {200, {{"user", found ? user_json(found->first) : Json(nullptr)}}};
    });

    table.add("POST", "/api/auth/login", [this, keep = shared_from_this()](const Call& call) -> Response {
      const Json body = json_body(call.request);
      // The address is trimmed but not validated or lower-cased, and an empty one skips the
      // lookup.
      const std::string email = trimmed(text_member(body, "email"));
      const std::string password = text_member(body, "password");
      const bool remember = body.value("rememberMe", false);
      auto user = email.empty() ? std::nullopt : storage_.user_by_email(email);
      // An absent account and a wrong password give the same 401.
      if (!password_ok_within_limits(call.request, email, user, password)) {
        throw ServiceFailure(401, "Invalid email or password.");
      }
      // This line is reached only with a user, because password_ok returns false when there is
      // none. The verified check comes after the password, so an account's unverified state is
      // shown only to someone who knows its password.
      if (!user->verified) {
        throw ServiceFailure(403, "Please verify your email address before signing in. Check your inbox for the link.",
                             "EMAIL_NOT_VERIFIED");
      }
      // rememberMe defaults to false when it is missing.
      const auto lifetime =
          remember ? context_.config.remembered_session_lifetime : context_.config.session_lifetime;
      const std::string token = issue(TokenKind::Session, user->id, lifetime);
      context_.log.write("signed in account " + std::to_string(user->id));
      return {200, {{"token", token}, {"user", user_json(*user)}}};
    });

    table.add("POST", "/api/auth/logout", [this, keep = shared_from_this()](const Call& call) -> Response {
      // Only the presented session is ended, and a missing or unknown token still answers success.
      if (const auto found = signed_in(call.request)) storage_.delete_token(found->second);
      return {200, {{"success", true}}};
    });

    table.add("POST", "/api/auth/register", [this, keep = shared_from_this()](const Call& call) -> Response {
      const Json body = json_body(call.request);
      // A missing or null name becomes empty; any other value goes through checked_name.
      const std::string name = body.contains("name") && !body["name"].is_null() ? checked_name(text_member(body, "name"))
                                                                               : std::string();
      const std::string email = checked_email(text_member(body, "email"));
      const std::string password = text_member(body, "password");
      check_new_password(password);
      const std::string hash = hash_password(password, context_.config.password_cost);
      std::int64_t id = 0;
      storage_.in_transaction([&] {
        try {
          id = storage_.add_user(email, name, hash, context_.now());
        } catch (const EmailTaken&) {
          throw ServiceFailure(409, "An account with this email address already exists. Sign in instead.");
        }
        // The link goes to the row just added, read back by its id.
        send_link(*storage_.user_by_id(id), TokenKind::Verification);
      });
      context_.log.write("created account " + std::to_string(id));
      return {201, {{"success", true}}};
    });

    // Answers alike whether or not the address has an account waiting.
    table.add("POST", "/api/auth/resend-verification", [this, keep = shared_from_this()](const Call& call) -> Response {
      const Json body = json_body(call.request);
      const std::string email = checked_email(text_member(body, "email"));
      const auto user = storage_.user_by_email(email);
      // Only unverified accounts get a new link; verified and unknown addresses get the same
      // success answer.
      if (user && !user->verified) send_link(*user, TokenKind::Verification);
      return {200, {{"success", true}}};
    });

    table.add("GET", "/api/auth/verify-email", [this, keep = shared_from_this()](const Call& call) -> Response {
      const auto given = call.request.query.find("token");
      // A missing or empty token gets the same answer as an unknown one.
      if (given == call.request.query.end() || given->second.empty()) {
        throw ServiceFailure(400, "This verification link is invalid or has already been used.", "TOKEN_INVALID");
      }
      const std::string digest = token_digest(given->second);
      const auto stored = storage_.token(TokenKind::Verification, digest);
      if (!stored) throw ServiceFailure(400, "This verification link is invalid or has already been used.", "TOKEN_INVALID");
      // A token whose expiry equals now already counts as expired.
      if (stored->expires_at <= context_.now()) {
        throw ServiceFailure(400, "This verification link has expired.", "TOKEN_EXPIRED");
      }
      // Marking the account verified and deleting all its verification tokens happen together, so
      // the link cannot be used twice.
      storage_.in_transaction([&] {
        storage_.set_verified(stored->user_id);
        storage_.delete_tokens(stored->user_id, TokenKind::Verification);
      });
      context_.log.write("verified account " + std::to_string(stored->user_id));
      return {200, {{"success", true}}};
    });

    // Answers alike whether or not the address has an account.
    table.add("POST", "/api/auth/forgot-password", [this, keep = shared_from_this()](const Call& call) -> Response {
      const Json body = json_body(call.request);
      const std::string email = checked_email(text_member(body, "email"));
      if (const auto user = storage_.user_by_email(email)) send_link(*user, TokenKind::Reset);
      return {200, {{"success", true}}};
    });

    table.add("POST", "/api/auth/reset-password", [this, keep = shared_from_this()](const Call& call) -> Response {
      const Json body = json_body(call.request);
      const std::string token = text_member(body, "token");
      const std::string password = text_member(body, "password");
      // An empty token skips the lookup and is refused like an unknown one. Link problems are
      // reported before any password rule.
      const auto stored = token.empty() ? std::nullopt : storage_.token(TokenKind::Reset, token_digest(token));
      if (!stored) throw ServiceFailure(400, "This reset link is invalid or has already been used.", "TOKEN_INVALID");
      if (stored->expires_at <= context_.now()) {
        throw ServiceFailure(400, "This reset link has expired. Please request a new one.", "TOKEN_EXPIRED");
      }
      // The new password is checked only after the link has been accepted.
      check_new_password(password);
      const std::string hash = hash_password(password, context_.config.password_cost);
      storage_.in_transaction([&] {
        storage_.set_password_hash(stored->user_id, hash);
        // The link proved the address; every session started with the old
        // password ends.
        storage_.set_verified(stored->user_id);
        storage_.delete_tokens(stored->user_id, TokenKind::Reset);
        storage_.delete_tokens(stored->user_id, TokenKind::Session);
      });
      context_.log.write("reset the password of account " + std::to_string(stored->user_id));
      return {200, {{"success", true}}};
    });

    table.add("GET", "/api/account/details", [this, keep = shared_from_this()](const Call& call) -> Response {
      // require_user throws 401 when the bearer token is missing or unknown.
      return {200, {{"user", user_json(require_user(call.request).first)}}};
    });

    table.add("POST", "/api/account/update-profile", [this, keep = shared_from_this()](const Call& call) -> Response {
      auto [user, session] = require_user(call.request);
      const Json body = json_body(call.request);
      // The name is trimmed and checked, and an empty result is accepted and stored.
      user.name = checked_name(text_member(body, "name"));
      storage_.set_name(user.id, user.name);
      return {200, {{"user", user_json(user)}}};
    });

    table.add("POST", "/api/account/change-password", [this, keep = shared_from_this()](const Call& call) -> Response {
      auto [user, session] = require_user(call.request);
      const Json body = json_body(call.request);
      const std::string current = text_member(body, "currentPassword");
      const std::string next = text_member(body, "newPassword");
      // The current password goes through the same limits as sign-in, keyed by the account's
      // stored address. A wrong one answers 403 rather than 401, since the session itself is
      // valid.
      if (!password_ok_within_limits(call.request, user.email, user, current)) {
        throw ServiceFailure(403, "Current password is incorrect.");
      }
      // The new password is checked only after the current one has matched.
      check_new_password(next);
      const std::string hash = hash_password(next, context_.config.password_cost);
      storage_.in_transaction([&] {
        storage_.set_password_hash(user.id, hash);
        // Other sessions end; the one that changed it stays signed in.
        storage_.delete_tokens(user.id, TokenKind::Session, session);
        // Pending reset links are dropped too.
        storage_.delete_tokens(user.id, TokenKind::Reset);
      });
      context_.log.write("changed the password of account " + std::to_string(user.id));
      return {200, {{"success", true}}};
    });

    // Asks for the current password: a session left open on a shared machine
    // must not be enough to delete the account.
    table.add("DELETE", "/api/account/delete", [this, keep = shared_from_this()](const Call& call) -> Response {
      auto [user, session] = require_user(call.request);
      const Json body = json_body(call.request);
      const std::string password = text_member(body, "password");
      // Uses the same guessing limits as sign-in, keyed by the stored address.
      if (!password_ok_within_limits(call.request, user.email, user, password)) {
        throw ServiceFailure(403, "Password is incorrect.");
      }
      storage_.delete_user(user.id);
      context_.log.write("deleted account " + std::to_string(user.id));
      return {200, {{"success", true}}};
    });
  }

 private:
  // A copy of the context is kept, while storage_ is bound to the storage of the context passed
  // in.
  RouteContext context_;
  Storage& storage_;
  std::string dummy_hash_;
  // Held in memory per Accounts object, so its counts start empty at construction and are shared
  // by every route added here.
  SignInLimiter limiter_;
};

}  // namespace

// Each call builds a separate Accounts object with its own limiter.
void add_account_routes(RouteTable& table, const RouteContext& context) {
  // The rows share one Accounts and keep it alive as long as they are there.
  std::make_shared<Accounts>(context)->add_routes(table);
}

}  // namespace vorlith::service
