/*
 * Turns each account operation into one call on the API provider, wrapped in a helper that applies
 * the shared policy and decodes the answer. Most methods simply return the helper's task;
 * changeInfo awaits its own, because it has to act on the result. Fetching the user has a side
 * effect: userOf also puts the decoded user into the shared UserProvider.
 */
#include "features/profile/repositories/profile_repository.h"

#include "config/di/locator.h"
#include "core/json/answer_shapes.h"
#include "core/network/repository_call.h"
#include "features/profile/data/data_source/remote/profile_api_provider.h"
#include "features/profile/data/user_provider.h"

using namespace tavora::di;
using namespace tavora::home;
using namespace tavora::json;
using namespace tavora::net;

namespace tavora::profile {

// Every call runs under FailurePolicy::LogEverything (core/network/repository_call.h): any
// failure is logged and gives the neutral result.

using jsonio::Json;

namespace {

constexpr FailurePolicy policy = FailurePolicy::LogEverything;

// The user under "data", handed to `UserProvider`.
std::optional<UserModel> userOf(const HttpResponse& response)
{
    const auto& data = response.data;
    // The order of the tests matters: "data" is indexed only once the answer is known to be an
    // object that contains it.
    if (!data.is_object() || !data.contains("data") || !data["data"].is_object())
        throw DecodeError("/get-info: the answer has no \"data\" object");
    // Decoding comes before setData, so an answer that throws here leaves the stored user
    // untouched.
    UserModel user = UserModel::fromJson(data["data"]);
    locator().get<UserProvider>().setData(user);
    return user;
}

} // namespace

QCoro::Task<std::optional<UserModel>> ProfileRepository::getInfo(bool isRedirectingStatusCode)
{
    return repositoryCall(apiProvider.getInfo(isRedirectingStatusCode), policy, "user info", userOf);
}

QCoro::Task<bool> ProfileRepository::changeInfo(QString firstName, QString lastName, QString displayName, QString email,
                                                QString phone)
{
    QCoro::Task<bool> pending = acceptedCall(apiProvider.changeInfo(std::move(firstName), std::move(lastName),
                                                                    std::move(displayName), std::move(email),
                                                                    std::move(phone)),
                                             policy, "/change-info");
    // Waits for the service's verdict first, so a refused change starts no refresh.
    const bool ok = co_await pending;
    // The refresh after a change of details; nobody waits for it.
    if (ok)
        runInBackground(getInfo(), "user refresh");
    // Returns while the refresh may still be running, so a caller that gets true can still find
    // the old details in UserProvider.
    co_return ok;
}

QCoro::Task<bool> ProfileRepository::setAvatar(QString id)
{
    return acceptedCall(apiProvider.setAvatar(std::move(id)), policy, "/set-avatar");
}

QCoro::Task<jsonio::JsonList> ProfileRepository::listAvatar()
{
    // The avatars stay plain JSON objects instead of becoming a model type, hence a decoder of its
    // own rather than listCall.
    return repositoryCall(apiProvider.listAvatar(), policy, "/list-avatar", [](const HttpResponse& response) {
        return jsonio::objectListAnswer(response.data, "/list-avatar");
    });
}

// All four parameters are strings and the Persian name comes first, so swapped arguments would
// compile unnoticed.
QCoro::Task<bool> ProfileRepository::createRequest(QString nameFa, QString nameEn, QString year, QString type)
{
    return acceptedCall(
        apiProvider.createRequest(std::move(nameFa), std::move(nameEn), std::move(year), std::move(type)), policy,
        "/send-request");
}

QCoro::Task<QList<MovieRequestModel>> ProfileRepository::listRequest()
{
    return listCall<MovieRequestModel>(apiProvider.listRequest(), policy, "/list-request");
}

QCoro::Task<QList<Post>> ProfileRepository::listMovieRequest()
{
    return listCall<Post>(apiProvider.listMovieRequest(), policy, "/list-movie-request");
}

QCoro::Task<bool> ProfileRepository::removeRequest(qint64 id)
{
    return acceptedCall(apiProvider.removeRequest(id), policy, "/remove-request");
}

QCoro::Task<QList<TransactionModel>> ProfileRepository::listTransaction()
{
    return listCall<TransactionModel>(apiProvider.listTransaction(), policy, "/list-transaction");
}

QCoro::Task<std::optional<Json>> ProfileRepository::textPlan()
{
    return objectCall(apiProvider.textPlan(), policy, "/text-plan");
}

} // namespace tavora::profile
