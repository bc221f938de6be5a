#pragma once

#include "core/json/json_fields.h"
#include "features/home/data/model/index_model.h"
#include "features/profile/data/model/movie_request_model.h"
#include "features/profile/data/model/transaction_model.h"
#include "features/profile/data/model/user_model.h"

#include <QCoroTask>
#include <QList>

#include <optional>

namespace tavora::profile {

class ProfileApiProvider;

// The signed-in viewer's account. Every failure (a service failure, the overall time-out, an
// answer that does not decode) gives a plain result: nothing, false or an empty list.
class ProfileRepository {
public:
    explicit ProfileRepository(ProfileApiProvider& provider)
        : apiProvider(provider)
    {
    }

    // The signed-in user, also handed to `UserProvider`; nothing on any failure, and then
    // `UserProvider` keeps what it had.
    QCoro::Task<std::optional<UserModel>> getInfo(bool isRedirectingStatusCode = true);
    // On success starts a user refresh (not awaited) and gives true. An empty phone is not sent.
    QCoro::Task<bool> changeInfo(QString firstName, QString lastName, QString displayName, QString email,
                                 QString phone);
    QCoro::Task<bool> setAvatar(QString id);
    // The avatars as the service describes them, one JSON object each.
    QCoro::Task<json::jsonio::JsonList> listAvatar();
    QCoro::Task<bool> createRequest(QString nameFa, QString nameEn, QString year, QString type);
    QCoro::Task<QList<MovieRequestModel>> listRequest();
    // Requested titles that the service has added to the catalogue.
    QCoro::Task<QList<home::Post>> listMovieRequest();
    QCoro::Task<bool> removeRequest(qint64 id);
    QCoro::Task<QList<TransactionModel>> listTransaction();
    // The service's configurable texts ("telegram_support", "whatsapp_support",
    // "daily_post_where_to_go", "daily_post_film_not_found", ...) as a JSON object.
    QCoro::Task<std::optional<json::jsonio::Json>> textPlan();

    ProfileApiProvider& apiProvider;
};

} // namespace tavora::profile
