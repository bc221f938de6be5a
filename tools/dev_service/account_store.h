#pragma once

// The stand-in service's users and everything the service remembers for them: tokens, the
// watch list, seen episodes, recently visited titles, title requests, payments, and the
// comments written on titles. Shared by every server thread.

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace devservice {

struct User {
    long long id = 0;
    std::string login;
    std::string email;
    std::string password;
    std::string firstName;
    std::string lastName;
    std::string displayName;
    std::string phone;
    std::string avatar = "avatar-128.png"; // file under /images/
    std::string registered = "2024-03-01 10:20:30";
    std::string expireLicence; // "" without a subscription
    bool vip = false;
    std::vector<long long> watchList;   // newest first
    std::vector<long long> recentViews; // newest first
    std::set<long long> seenSeasons;
    std::set<long long> seenEpisodes;
};

struct TitleRequest {
    long long id;
    std::string type, nameEn, nameFa, year, status;
};

struct StoredComment {
    std::string id;
    long long postId;
    std::string parent; // "" for a top-level comment
    std::string author;
    std::string content;
    long long date;
};

class AccountStore {
public:
    AccountStore();

    // The seeded accounts: "demo" / "demo1234" (subscribed) and "guest" / "guest1234".
    static constexpr const char* kDemoLogin = "demo";
    static constexpr const char* kDemoPassword = "demo1234";
    // The code every recovery e-mail "sends".
    static constexpr const char* kRecoveryCode = "246810";
    // The Google ID token accepted in tests, optionally followed by ":" and an e-mail.
    static constexpr const char* kTestGoogleToken = "test-google-id-token";

    // A new token for the user with that login (or e-mail) and password; nothing otherwise.
    std::optional<std::string> login(const std::string& loginOrEmail, const std::string& password);
    // Creates the account and signs it in; a Persian reason when it cannot.
    std::string registerUser(const std::string& email, const std::string& login, const std::string& password,
                             const std::string& rePassword, std::string& token);
    // Signs in (creating the account on first use) the owner of a Google ID token.
    std::optional<std::string> loginGoogle(const std::string& idToken);
    bool sendRecoveryCode(const std::string& email);
    // A Persian reason when the change is refused; the new token in `token` otherwise.
    std::string changePassword(const std::string& email, const std::string& code, const std::string& password,
                               const std::string& rePassword, std::string& token);

    // Runs `f` on the user the "Authorization" header names; false when nobody is signed in.
    template <class F> bool withUser(const std::string& authorization, F&& f)
    {
        std::lock_guard lock(mutex_);
        User* user = userForAuthorization(authorization);
        if (!user)
            return false;
        f(*user);
        return true;
    }

    // Title requests and payments of a user id.
    std::vector<TitleRequest> requests(long long userId);
    void addRequest(long long userId, TitleRequest request);
    bool removeRequest(long long userId, long long requestId);
    nlohmann::json transactions(long long userId);
    long long newOrder(long long userId, long long planId, long long price);

    void addComment(StoredComment comment);
    std::vector<StoredComment> comments(long long postId);

private:
    User* userForAuthorization(const std::string& authorization);
    User* findByLogin(const std::string& loginOrEmail);
    std::string issueToken(const User& user);

    std::mutex mutex_;
    std::vector<User> users_;
    std::map<std::string, long long> tokens_;
    std::set<std::string> recoveryAsked_;
    std::map<long long, std::vector<TitleRequest>> requests_;
    std::map<long long, nlohmann::json> transactions_;
    std::vector<StoredComment> comments_;
    long long nextUserId_ = 7;
    long long nextRequestId_ = 900;
    long long nextOrder_ = 70000;
    long long tokenCounter_ = 0;
};

} // namespace devservice
