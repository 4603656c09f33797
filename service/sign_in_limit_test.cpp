/*
 * Checks SignInLimiter directly with the small limits in kLimits, then through the service's
 * sign-in and account routes, with the test moving TestService's clock by hand. The limiter cases
 * trace the doubling table, separate keys, a success clearing an account and the forget_after
 * restart. The route cases expect a held-back attempt to get 429 with retry_after and a readable
 * message, even with the right password.
 */
#include "service/sign_in_limit.h"

#include <gtest/gtest.h>

#include "service/testing.h"

namespace vorlith::service {
namespace {

// Three free failures, then 30 s doubling to a 120 s cap, so the whole table fits in a few rows.
const SignInLimits kLimits{.failures_before_wait = 3, .first_wait = 30, .longest_wait = 120, .forget_after = 3600};

// With three allowed, the third failure waits 30 and the fourth 60. The fifth reaches the 120 cap,
// and the sixth and twelfth stay there.
TEST(SignInLimiter, WaitGrowsWithEachFailureFromTheLastOneAllowed) {
  // failures so far → the wait the next attempt meets, right after the last failure
  const std::vector<std::pair<int, Seconds>> table = {{1, 0}, {2, 0}, {3, 30}, {4, 60}, {5, 120}, {6, 120}, {12, 120}};
  for (const auto& [failures, expected] : table) {
    SignInLimiter limiter;
    const std::vector<SignInLimiter::Key> keys{{"account:ann@example.com", kLimits}};
    // Every failure lands at the same second, so the expected wait is measured from that moment.
    for (int i = 0; i < failures; ++i) limiter.failed(keys, 1000);
    EXPECT_EQ(limiter.wait(keys, 1000), expected) << failures << " failures";
    if (expected > 0) {
      // blocked_until is exclusive: one second short leaves 1, and reaching it leaves 0.
      EXPECT_EQ(limiter.wait(keys, 1000 + expected - 1), 1) << "one second before the end";
      EXPECT_EQ(limiter.wait(keys, 1000 + expected), 0) << "free again at the end";
    }
  }
}

TEST(SignInLimiter, KeysAreCountedApartAndTheSlowestHoldsBack) {
  SignInLimiter limiter;
  const SignInLimiter::Key ann{"account:ann@example.com", kLimits};
  const SignInLimiter::Key bo{"account:bo@example.com", kLimits};
  // This key gives only failures_before_wait and first_wait, so its other limits keep their
  // defaults.
  const SignInLimiter::Key address{"address:10.0.0.7", {.failures_before_wait = 5, .first_wait = 30}};
  // Four failures put ann one past its three, giving 60. The address, allowed five, is still free.
  for (int i = 0; i < 4; ++i) limiter.failed({ann, address}, 1000);
  EXPECT_EQ(limiter.wait({ann}, 1000), 60);
  EXPECT_EQ(limiter.wait({bo}, 1000), 0) << "another account is not held back";
  EXPECT_EQ(limiter.wait({bo, address}, 1000), 0) << "the address still has free failures";
  // The address's fifth failure makes over 1, so it waits 30 until 1031. bo, with one failure,
  // stays free, and the pair reports the slower of the two.
  limiter.failed({bo, address}, 1001);
  EXPECT_EQ(limiter.wait({bo}, 1001), 0);
  EXPECT_EQ(limiter.wait({bo, address}, 1001), 30) << "the address has used its five";
}

TEST(SignInLimiter, ASuccessClearsTheAccountAndOldFailuresAreForgotten) {
  SignInLimiter limiter;
  const SignInLimiter::Key ann{"account:ann@example.com", kLimits};
  // Two failures, then a right password erases ann's record, so the next failure is the first
  // again.
  for (int i = 0; i < 2; ++i) limiter.failed({ann}, 1000);
  limiter.succeeded(ann.name);
  limiter.failed({ann}, 1100);
  EXPECT_EQ(limiter.wait({ann}, 1100), 0) << "counting starts again after a right password";

  // These take ann from one to three failures within the hour, blocking it until 2030. The failure
  // exactly 3600 s later meets the >= test, so the count restarts at 1.
  for (int i = 0; i < 2; ++i) limiter.failed({ann}, 2000);
  limiter.failed({ann}, 2000 + 3600);
  EXPECT_EQ(limiter.wait({ann}, 2000 + 3600), 0) << "an hour without failing starts again";
}

TEST(SignInLimiter, WaitText) {
  EXPECT_EQ(wait_text(1), "1 second");
  EXPECT_EQ(wait_text(30), "30 seconds");
  EXPECT_EQ(wait_text(60), "1 minute");
  // 61 seconds rounds up to two minutes.
  EXPECT_EQ(wait_text(61), "2 minutes");
  EXPECT_EQ(wait_text(900), "15 minutes");
}

// The sign-in route under a guesser, with the test's clock.
TEST(SignInLimits, SignInIsHeldBackPerAccountAndPerAddress) {
  // The route test expects an account to get five free failures and a first wait of 30 s. One
  // address gets twenty.
  testing::TestService state;
  constexpr const char* kPassword = "correct horse battery";
  state.signed_in_account("ann@example.com", kPassword);
  const auto login = [&](const std::string& email, const std::string& password, const std::string& address) {
    auto request = Request::from_target("POST", "/api/auth/login", "",
                                        Json{{"email", email}, {"password", password}}.dump());
    request.client_address = address;
    return state.service.handle(request);
  };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(login("ann@example.com", "wrong guess " + std::to_string(i), "10.0.0.7").status, 401);

  // A different address and a different letter case still meet ann's account block.
  const auto held = login("ANN@example.com", kPassword, "10.0.0.8");
  EXPECT_EQ(held.status, 429) << "the right password waits too, from any address, in any case";
  EXPECT_EQ(held.retry_after, 30);
  EXPECT_EQ(held.body.value("error", ""), "Too many attempts. Please wait 30 seconds and try again.");
  EXPECT_EQ(held.body.value("code", ""), "TOO_MANY_ATTEMPTS");
  // The same address sending a wrong password for another account still gets 401, because the
  // address is under its twenty.
  EXPECT_EQ(login("nobody@example.com", "wrong guess", "10.0.0.7").status, 401) << "another account is not held back";

  state.now += 30;
  // The 30 s block has passed, so this sixth failure is checked and doubles the account's wait to
  // 60.
  EXPECT_EQ(login("ann@example.com", "wrong again", "10.0.0.7").status, 401);
  EXPECT_EQ(login("ann@example.com", kPassword, "10.0.0.7").retry_after, 60) << "each failure doubles the wait";
  state.now += 60;
  // Past the 60 s block, the right password succeeds and clears the account's count.
  EXPECT_EQ(login("ann@example.com", kPassword, "10.0.0.7").status, 200);
  // One wrong password after the success gets 401, not 429, since the count started again.
  EXPECT_EQ(login("ann@example.com", "one slip", "10.0.0.7").status, 401) << "a success starts the count again";

  // One address guessing across many accounts: 20 free failures, then it waits
  // for every account, while other addresses go on.
  for (int i = 0; i < 20; ++i) login("user" + std::to_string(i) + "@example.com", "guess", "10.0.0.9");
  // After twenty failures spread over other accounts, this address is held back even for the right
  // password of an untouched account.
  EXPECT_EQ(login("ann@example.com", kPassword, "10.0.0.9").status, 429);
  // A different address is not held back for the same account.
  EXPECT_EQ(login("ann@example.com", kPassword, "10.0.0.10").status, 200);

  // No logged line may contain the password that was sent.
  for (const auto& line : state.log_lines) EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
}

// Five wrong passwords on account deletion, then a right one on password change gets 429, so the
// test expects both routes to share the account's count.
TEST(SignInLimits, ThePasswordChecksOfASessionCountAgainstTheAccount) {
  testing::TestService state;
  const std::string token = state.signed_in_account("ann@example.com", "correct horse battery");
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(state.send("DELETE", "/api/account/delete", {{"password", "guess " + std::to_string(i)}}, token).status, 403);
  }
  EXPECT_EQ(state.send("POST", "/api/account/change-password",
                       {{"currentPassword", "correct horse battery"}, {"newPassword", "another long one"}}, token)
                .status,
            429);
}

}  // namespace
}  // namespace vorlith::service
