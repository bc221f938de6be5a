#include "features/profile/repositories/profile_repository.h"

#include "config/di/locator.h"
#include "core/json/answer_shapes.h"
#include "features/profile/data/user_provider.h"
#include "features/profile/data/data_source/remote/profile_api_provider.h"

#include <QDebug>

// `co_return co_await` is safe with this compiler; only a local or a temporary is co_returned,
// since QCoro 0.8 moves from any other lvalue (tests/coroutines/co_return_await_test.cpp).

using jsonio::Json;

namespace {

void logFailure(const char* what, const std::exception& error)
{
    qWarning().noquote() << what << "failed:" << error.what();
}

template <class T>
QCoro::Task<QList<T>> listOrEmpty(QCoro::Task<HttpResponse> pending, const char* what)
{
    try {
        HttpResponse response = co_await pending;
        QList<T> records = jsonio::listAnswer<T>(response.data, what);
        co_return records;
    } catch (const std::exception& error) {
        logFailure(what, error);
        co_return QList<T>{};
    }
}

QCoro::Task<bool> accepted(QCoro::Task<HttpResponse> pending, const char* what)
{
    try {
        HttpResponse response = co_await pending;
        Q_UNUSED(response);
        co_return true;
    } catch (const std::exception& error) {
        logFailure(what, error);
        co_return false;
    }
}

// The refresh after a change of details; nobody waits for it.
QCoro::Task<> refreshUser(ProfileRepository* repository)
{
    try {
        QCoro::Task<std::optional<UserModel>> pending = repository->getInfo();
        std::optional<UserModel> user = co_await pending;
        Q_UNUSED(user);
    } catch (const std::exception& error) {
        logFailure("user refresh", error);
    } catch (...) {
        qWarning() << "user refresh failed";
    }
}

} // namespace

QCoro::Task<std::optional<UserModel>> ProfileRepository::getInfo(bool isRedirectingStatusCode)
{
    try {
        QCoro::Task<HttpResponse> pending = apiProvider.getInfo(isRedirectingStatusCode);
        const HttpResponse response = co_await pending;
        const auto& data = response.data;
        if (!data.is_object() || !data.contains("data") || !data["data"].is_object())
            throw DecodeError("/get-info: the answer has no \"data\" object");
        UserModel user = UserModel::fromJson(data["data"]);
        locator().get<UserProvider>().setData(user);
        co_return user;
    } catch (const std::exception& error) {
        logFailure("user info", error);
        co_return std::nullopt;
    }
}

QCoro::Task<bool> ProfileRepository::changeInfo(QString firstName, QString lastName, QString displayName,
                                                QString email, QString phone)
{
    QCoro::Task<bool> pending = accepted(apiProvider.changeInfo(std::move(firstName), std::move(lastName),
                                                                std::move(displayName), std::move(email),
                                                                std::move(phone)),
                                         "/change-info");
    const bool ok = co_await pending;
    if (ok)
        refreshUser(this);
    co_return ok;
}

QCoro::Task<bool> ProfileRepository::setAvatar(QString id)
{
    QCoro::Task<bool> pending = accepted(apiProvider.setAvatar(std::move(id)), "/set-avatar");
    const bool ok = co_await pending;
    co_return ok;
}

QCoro::Task<jsonio::JsonList> ProfileRepository::listAvatar()
{
    try {
        QCoro::Task<HttpResponse> pending = apiProvider.listAvatar();
        HttpResponse response = co_await pending;
        jsonio::JsonList avatars = jsonio::objectListAnswer(response.data, "/list-avatar");
        co_return avatars;
    } catch (const std::exception& error) {
        logFailure("/list-avatar", error);
        co_return jsonio::JsonList{};
    }
}

QCoro::Task<bool> ProfileRepository::createRequest(QString nameFa, QString nameEn, QString year, QString type)
{
    QCoro::Task<bool> pending = accepted(
        apiProvider.createRequest(std::move(nameFa), std::move(nameEn), std::move(year), std::move(type)),
        "/send-request");
    const bool ok = co_await pending;
    co_return ok;
}

QCoro::Task<QList<MovieRequestModel>> ProfileRepository::listRequest()
{
    QCoro::Task<QList<MovieRequestModel>> pending =
        listOrEmpty<MovieRequestModel>(apiProvider.listRequest(), "/list-request");
    QList<MovieRequestModel> requests = co_await pending;
    co_return requests;
}

QCoro::Task<QList<Post>> ProfileRepository::listMovieRequest()
{
    QCoro::Task<QList<Post>> pending = listOrEmpty<Post>(apiProvider.listMovieRequest(), "/list-movie-request");
    QList<Post> posts = co_await pending;
    co_return posts;
}

QCoro::Task<bool> ProfileRepository::removeRequest(qint64 id)
{
    QCoro::Task<bool> pending = accepted(apiProvider.removeRequest(id), "/remove-request");
    const bool ok = co_await pending;
    co_return ok;
}

QCoro::Task<QList<TransactionModel>> ProfileRepository::listTransaction()
{
    QCoro::Task<QList<TransactionModel>> pending =
        listOrEmpty<TransactionModel>(apiProvider.listTransaction(), "/list-transaction");
    QList<TransactionModel> transactions = co_await pending;
    co_return transactions;
}

QCoro::Task<std::optional<Json>> ProfileRepository::textPlan()
{
    try {
        QCoro::Task<HttpResponse> pending = apiProvider.textPlan();
        HttpResponse response = co_await pending;
        jsonio::requireObject(response.data, "/text-plan");
        std::optional<Json> texts = response.data;
        co_return texts;
    } catch (const std::exception& error) {
        logFailure("/text-plan", error);
        co_return std::nullopt;
    }
}
