/*
 * Holds users, tokens, title requests, transactions and comments in memory, filled with sample
 * data by the constructor. The public methods here lock mutex_ and then work on the containers,
 * while findByLogin(), issueToken() and userForAuthorization() take no lock and rely on the
 * caller. Signing in, registering and changing a password all end in issueToken(), whose entry in
 * tokens_ later leads from an Authorization header back to the user. Lists are handed out as
 * copies, so callers can use them after the lock is released.
 */
#include "account_store.h"

#include <algorithm>
#include <random>

namespace devservice {
namespace {

// Takes one draw of the engine per digit. The engine is per thread, so calls from several threads
// do not share its state.
std::string randomHex(std::size_t n)
{
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += digits[engine() % 16];
    return out;
}

// The request statuses as the service writes them (several with Arabic yeh letters).
const std::vector<std::string>& statuses()
{
    static const std::vector<std::string> texts = {
        "فیلم شما قرار گرفت",
        "سریال شما قرار گرفت",
        "سريال درخواستى وجود داشت",
        "فيلم درخواستى وجود داشت",
        "فيلم درخواستى موجود نبود",
        "سریال درخواستى موجود نبود",
        "در انتظار بررسی",
        "رفت براى بررسى",
        "بررسی شد",
        // The words of a known status written with other yeh letters: not a known status.
        "\u062F\u0631 \u0627\u0646\u062A\u0638\u0627\u0631 \u0628\u0631\u0631\u0633\u0649",
    };
    return texts;
}

} // namespace

AccountStore::AccountStore()
{
    // The sample accounts have the fixed ids 5 and 6, so nextUserId_ has to start above them.
    User demo;
    demo.id = 5;
    demo.login = kDemoLogin;
    demo.email = "demo@tavora.local";
    demo.password = kDemoPassword;
    demo.firstName = "سارا";
    demo.lastName = "کریمی";
    demo.displayName = "سارا";
    demo.phone = "09120000000";
    demo.expireLicence = "2099-01-01 00:00:00";
    demo.vip = true;
    // 20 films and 5 series, newest first: more than one page of 20.
    demo.watchList = {1003, 2002, 1010, 1011, 1012, 2005, 1014, 1015, 1016, 1017, 2008, 1019, 1020,
                      1021, 1022, 1023, 2011, 1025, 1026, 1027, 1028, 1029, 2014, 1031, 1032};
    users_.push_back(demo);

    User guest;
    guest.id = 6;
    guest.login = "guest";
    guest.email = "guest@tavora.local";
    guest.password = "guest1234";
    guest.displayName = "مهمان";
    users_.push_back(guest);

    // One request in every status, so the requests page shows each colour.
    long long id = 800;
    // The type follows the index, even for "movies" and odd for "series". Index 3, for example,
    // gives id 803, "series", "Requested Title 4" and the year 2013.
    for (std::size_t i = 0; i < statuses().size(); ++i) {
        const bool series = i % 2 == 1;
        requests_[demo.id].push_back({id++, series ? "series" : "movies", "Requested Title " + std::to_string(i + 1),
                                      "عنوان درخواستی " + std::to_string(i + 1), std::to_string(2010 + i),
                                      statuses()[i]});
    }
    transactions_[demo.id] = nlohmann::json::array({
        {{"price", "120000"}, {"refid", "A100234"}, {"date", "1403/02/11 10:12"}, {"status", "تراکنش موفق"}},
        {{"price", "300000"}, {"refid", "A100377"}, {"date", "1403/05/02 21:40"}, {"status", "تراکنش ناموفق"}},
        {{"price", "540000"}, {"refid", "A100419"}, {"date", "1403/08/19 08:05"}, {"status", "تراکنش موفق"}},
    });
    // The third value is the id of the comment being answered, empty at the top level: 9003
    // answers 9002, which answers 9001.
    comments_.push_back({"9001", 1001, "", "نیما", "فیلم فوق العاده ای بود، پیشنهاد می کنم.", 1730000000});
    comments_.push_back({"9002", 1001, "9001", "لیلا", "موافقم، بازی ها عالی بود.", 1730003600});
    comments_.push_back({"9003", 1001, "9002", "نیما", "ممنون از نظرت!", 1730007200});
    comments_.push_back({"9004", 1001, "", "رضا", "دوبله اش خیلی خوب بود.", 1730100000});
    comments_.push_back({"9005", 2001, "", "مریم", "فصل دوم کی میاد؟", 1730200000});
    comments_.push_back({"9006", 2001, "9005", "پشتیبانی", "به زودی قرار می گیرد.", 1730203600});
}

// Matches the login or the email. The pointer leads into users_, so it may be used only while the
// caller holds mutex_.
User* AccountStore::findByLogin(const std::string& loginOrEmail)
{
    for (auto& user : users_) {
        // An account can be registered without an email; the check for empty keeps an empty query
        // from matching it by that field.
        if (user.login == loginOrEmail || (!user.email.empty() && user.email == loginOrEmail))
            return &user;
    }
    return nullptr;
}

std::string AccountStore::issueToken(const User& user)
{
    // User 5 gets "tv5.", the counter, a dot and 24 hex digits. The counter keeps tokens distinct
    // whatever the random part is. Earlier tokens of the user stay valid, so several sign-ins can
    // be active at once.
    std::string token = "tv" + std::to_string(user.id) + "." + std::to_string(++tokenCounter_) + "." + randomHex(24);
    tokens_[token] = user.id;
    return token;
}

User* AccountStore::userForAuthorization(const std::string& authorization)
{
    constexpr std::string_view prefix = "Bearer ";
    // compare() copes with texts shorter than the prefix, so an empty header simply fails to
    // match. The match is case-sensitive and includes the space.
    if (authorization.compare(0, prefix.size(), prefix) != 0)
        return nullptr;
    const auto it = tokens_.find(authorization.substr(prefix.size()));
    if (it == tokens_.end())
        return nullptr;
    for (auto& user : users_) {
        if (user.id == it->second)
            return &user;
    }
    return nullptr;
}

std::optional<std::string> AccountStore::login(const std::string& loginOrEmail, const std::string& password)
{
    std::lock_guard lock(mutex_);
    User* user = findByLogin(loginOrEmail);
    if (!user || user->password != password)
        return std::nullopt;
    return issueToken(*user);
}

std::string AccountStore::registerUser(const std::string& email, const std::string& login, const std::string& password,
                                       const std::string& rePassword, std::string& token)
{
    std::lock_guard lock(mutex_);
    if (login.empty() || password.empty())
        return "نام کاربری و رمز عبور را وارد کنید";
    if (password != rePassword)
        return "رمز عبور و تکرار آن یکسان نیست";
    // Both new names are checked against logins and emails alike, so a login equal to someone's
    // email is refused too. An empty email is allowed and skips the second check.
    if (findByLogin(login) || (!email.empty() && findByLogin(email)))
        return "این نام کاربری یا ایمیل قبلا ثبت شده است";
    User user;
    user.id = nextUserId_++;
    user.login = login;
    user.email = email;
    user.password = password;
    user.displayName = login;
    users_.push_back(user);
    // `token` is written only here, after all the checks, so a refusal leaves the caller's value
    // alone.
    token = issueToken(users_.back());
    return {};
}

std::optional<std::string> AccountStore::loginGoogle(const std::string& idToken)
{
    const std::string accepted = kTestGoogleToken;
    // The text must start with the accepted token. Alone, it signs in the default address;
    // followed by ':' and an address, it signs in that one; followed by anything else, it is
    // refused.
    if (idToken.compare(0, accepted.size(), accepted) != 0)
        return std::nullopt;
    std::string email = "google.user@tavora.local";
    if (idToken.size() > accepted.size()) {
        if (idToken[accepted.size()] != ':')
            return std::nullopt;
        email = idToken.substr(accepted.size() + 1);
    }
    std::lock_guard lock(mutex_);
    User* user = findByLogin(email);
    if (!user) {
        User created;
        created.id = nextUserId_++;
        // The login is the part before '@'. Without an '@', find() gives npos and the whole text
        // is taken.
        created.login = email.substr(0, email.find('@'));
        created.email = email;
        created.password = randomHex(16);
        created.displayName = created.login;
        users_.push_back(created);
        user = &users_.back();
    }
    return issueToken(*user);
}

bool AccountStore::sendRecoveryCode(const std::string& email)
{
    std::lock_guard lock(mutex_);
    if (email.empty() || !findByLogin(email))
        return false;
    // The text is kept exactly as given, and changePassword() looks for the same text. Asking
    // twice has no further effect, because this is a set.
    recoveryAsked_.insert(email);
    return true;
}

std::string AccountStore::changePassword(const std::string& email, const std::string& code, const std::string& password,
                                         const std::string& rePassword, std::string& token)
{
    std::lock_guard lock(mutex_);
    User* user = findByLogin(email);
    // An unknown user, a missing recovery request and a wrong code share one message. The code
    // alone is not enough: sendRecoveryCode() must have come first.
    if (!user || !recoveryAsked_.contains(email) || code != kRecoveryCode)
        return "کد وارد شده صحیح نیست";
    // Checked before the request is used up, so after a mistyped repeat the viewer can try again
    // with the same code.
    if (password.empty() || password != rePassword)
        return "رمز عبور و تکرار آن یکسان نیست";
    user->password = password;
    // One recovery request allows one change; the next change needs a new request.
    recoveryAsked_.erase(email);
    token = issueToken(*user);
    return {};
}

std::vector<TitleRequest> AccountStore::requests(long long userId)
{
    std::lock_guard lock(mutex_);
    // A user without requests gets an empty list, which operator[] creates on the way.
    return requests_[userId];
}

void AccountStore::addRequest(long long userId, TitleRequest request)
{
    std::lock_guard lock(mutex_);
    // Overwrites whatever id and status the caller passed in.
    request.id = nextRequestId_++;
    request.status = "در انتظار بررسی";
    // Goes to the front, so the newest request is listed first.
    requests_[userId].insert(requests_[userId].begin(), std::move(request));
}

bool AccountStore::removeRequest(long long userId, long long requestId)
{
    std::lock_guard lock(mutex_);
    auto& list = requests_[userId];
    const auto before = list.size();
    // Searches this user's list only, so the id of another user's request removes nothing and
    // gives false.
    std::erase_if(list, [&](const TitleRequest& r) { return r.id == requestId; });
    return list.size() != before;
}

nlohmann::json AccountStore::transactions(long long userId)
{
    std::lock_guard lock(mutex_);
    const auto it = transactions_.find(userId);
    // Uses find() because operator[] would add a null value for an unknown user, while callers
    // expect an array.
    return it == transactions_.end() ? nlohmann::json::array() : it->second;
}

// The plan id is accepted but not stored; only the price goes into the transaction.
long long AccountStore::newOrder(long long userId, long long, long long price)
{
    std::lock_guard lock(mutex_);
    const long long order = nextOrder_++;
    auto& list = transactions_[userId];
    // operator[] has just created a null value if this is the user's first transaction.
    if (!list.is_array())
        list = nlohmann::json::array();
    // The price is stored as text, like the sample entries. New orders go to the end and wait for
    // payment.
    list.push_back({{"price", std::to_string(price)},
                    {"refid", "B" + std::to_string(order)},
                    {"date", "1403/09/01 12:00"},
                    {"status", "در انتظار پرداخت"}});
    return order;
}

void AccountStore::addComment(StoredComment comment)
{
    std::lock_guard lock(mutex_);
    // The id comes from the current count: with the six sample comments the first new one is 9106,
    // the next 9107. This stays unique only as long as comments are not removed.
    comment.id = std::to_string(9100 + comments_.size());
    comments_.push_back(std::move(comment));
}

// Returns the comments in the order they were added, replies among them; for post 1001 the samples
// give four. An unknown post gives an empty list.
std::vector<StoredComment> AccountStore::comments(long long postId)
{
    std::lock_guard lock(mutex_);
    std::vector<StoredComment> out;
    for (const auto& c : comments_) {
        if (c.postId == postId)
            out.push_back(c);
    }
    return out;
}

} // namespace devservice
