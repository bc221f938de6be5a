#pragma once

#include "core/network/http_handler.h"

#include <QCoroTask>

namespace tavora::profile {

// Builds the account endpoints' addresses and bodies and calls the gateway. Every operation
// but `textPlan` is a POST with the token; ids are percent-encoded where they enter an address.
class ProfileApiProvider {
public:
    // POST base "/get-info" with the token and an empty object.
    QCoro::Task<net::HttpResponse> getInfo(bool isRedirectingStatusCode = true);
    // "phone" is sent only when the phone text is not empty.
    QCoro::Task<net::HttpResponse> changeInfo(QString firstName, QString lastName, QString displayName, QString email,
                                              QString phone);
    QCoro::Task<net::HttpResponse> setAvatar(QString id);
    QCoro::Task<net::HttpResponse> listAvatar();
    QCoro::Task<net::HttpResponse> createRequest(QString nameFa, QString nameEn, QString year, QString type);
    QCoro::Task<net::HttpResponse> listRequest();
    QCoro::Task<net::HttpResponse> listMovieRequest();
    QCoro::Task<net::HttpResponse> removeRequest(qint64 id);
    QCoro::Task<net::HttpResponse> listTransaction();
    // GET base "/text-plan" without the token.
    QCoro::Task<net::HttpResponse> textPlan();
};

} // namespace tavora::profile
