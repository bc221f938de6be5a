/*
 * Turns a failed service call into a log line, a message for the viewer, a neutral result or an
 * exception for the caller. objectCall() and acceptedCall() supply only the decoding step;
 * repositoryCall() awaits the request and hands any exception to absorbFailure(). If that returns,
 * the call yields its neutral value; if it rethrows, the exception passes on to whoever awaits the
 * task.
 */
#include "core/network/repository_call.h"

#include "core/network/failure_message.h"
#include "core/network/log_text.h"
#include "core/style/app_colors.h"
#include "core/utils/user_message.h"

#include <QDebug>

#include <exception>

using namespace tavora::app;
using namespace tavora::json;
using namespace tavora::style;

namespace tavora::net {

namespace {

const QString& noProperAnswer()
{
    static const QString text = QStringLiteral("پاسخ درستی از سرویس نرسید؛ لطفاً دوباره تلاش کنید.");
    return text;
}

const QString& unexpectedError()
{
    static const QString text = QStringLiteral("خطای غیر منتظره ایی رخ داده!");
    return text;
}

void logFailure(const char* what, const char* reason)
{
    qWarning().noquote() << what << "failed:" << clipForLog(QString::fromUtf8(reason));
}

bool tells(FailurePolicy policy)
{
    return policy == FailurePolicy::TellViewer || policy == FailurePolicy::TellSignIn;
}

QColor colorOf(FailurePolicy policy)
{
    return policy == FailurePolicy::TellSignIn ? AppColors::red00 : AppColors::red;
}

} // namespace

void absorbFailure(FailurePolicy policy, const char* what)
{
    try {
        // Rethrows the exception the caller's catch block is handling, so that the handlers below
        // can sort it by type; with none being handled, this would end the program.
        throw;
    } catch (const ServiceFailure& failure) {
        if (policy == FailurePolicy::ServiceFailureOnly)
            return;
        if (tells(policy)) {
            // The interceptor has printed the answer; the viewer reads the service's own reason.
            const QString fallback = policy == FailurePolicy::TellSignIn ? unexpectedError() : QString();
            showUserMessage(failureMessage(failure).value_or(fallback), colorOf(policy));
            return;
        }
        logFailure(what, failure.what());
    } catch (const std::exception& error) {
        // A ServiceFailure has been caught above, so what leaves here is another error, such as a
        // decoding failure.
        if (policy == FailurePolicy::ServiceFailureOnly)
            throw;
        logFailure(what, error.what());
        if (tells(policy))
            showUserMessage(noProperAnswer(), colorOf(policy));
    } catch (...) {
        // Something not derived from std::exception is absorbed only for background work.
        if (policy != FailurePolicy::Background)
            throw;
        qWarning().noquote() << what << "failed";
    }
}

QCoro::Task<std::optional<jsonio::Json>> objectCall(QCoro::Task<HttpResponse> pending, FailurePolicy policy,
                                                    const char* what)
{
    return repositoryCall(std::move(pending), policy, what, [what](HttpResponse& response) {
        // A wrong shape throws inside repositoryCall()'s try block, so the policy covers it too.
        jsonio::requireObject(response.data, what);
        return std::optional<jsonio::Json>(std::move(response.data));
    });
}

QCoro::Task<bool> acceptedCall(QCoro::Task<HttpResponse> pending, FailurePolicy policy, const char* what)
{
    return repositoryCall(std::move(pending), policy, what, [](const HttpResponse&) { return true; });
}

} // namespace tavora::net
