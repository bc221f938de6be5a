#pragma once

#include "core/network/http_handler.h"

#include <QCoroTask>

// Builds the account endpoints' addresses and bodies and calls the gateway. Every operation
// but `textPlan` is a POST with the token; ids are percent-encoded where they enter an address.
class ProfileApiProvider {
public:
    // POST base "/get-info" with the token and an empty object.
    QCoro::Task<HttpResponse> getInfo(bool isRedirectingStatusCode = true);
    // "phone" is sent only when the phone text is not empty.
    QCoro::Task<HttpResponse> changeInfo(QString firstName, QString lastName, QString displayName, QString email,
                                         QString phone);
    QCoro::Task<HttpResponse> setAvatar(QString id);
    QCoro::Task<HttpResponse> listAvatar();
    QCoro::Task<HttpResponse> createRequest(QString nameFa, QString nameEn, QString year, QString type);
    QCoro::Task<HttpResponse> listRequest();
    QCoro::Task<HttpResponse> listMovieRequest();
    QCoro::Task<HttpResponse> removeRequest(qint64 id);
    QCoro::Task<HttpResponse> listTransaction();
    // GET base "/text-plan" without the token.
    QCoro::Task<HttpResponse> textPlan();
};
