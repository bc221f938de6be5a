#pragma once

// A stand-in for the user's browser in the Google sign-in flow. It receives the authorization
// address the program opens (it is QDesktopServices' handler for "http" addresses), follows
// it to the stand-in's consent step as a user who agrees would, and then calls the loopback
// redirect it was sent to, the way a browser does.

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QUrl>
#include <QUrlQuery>

class TestBrowser : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;          // the authorization addresses received
    QString loginHint;           // the account chosen, sent as "login_hint"
    QString addToRedirect;       // "key=value" added to the redirect's query (a forged value)
    bool declineConsent = false; // answer the redirect address with error=access_denied instead
    int redirectStatus = 0;      // the loopback listener's answer

    void reset()
    {
        opened.clear();
        loginHint.clear();
        addToRedirect.clear();
        declineConsent = false;
        redirectStatus = 0;
    }

public Q_SLOTS:
    void open(const QUrl& address)
    {
        opened.append(address);
        const QUrlQuery asked(address);
        if (declineConsent) {
            QUrl redirect(asked.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
            redirect.setQuery(QStringLiteral("error=access_denied&state=") +
                              asked.queryItemValue(QStringLiteral("state"), QUrl::FullyEncoded));
            callRedirect(redirect);
            return;
        }
        QUrl consent = address;
        if (!loginHint.isEmpty()) {
            QUrlQuery query(consent);
            query.addQueryItem(QStringLiteral("login_hint"), QString::fromUtf8(QUrl::toPercentEncoding(loginHint)));
            consent.setQuery(query);
        }
        QNetworkRequest request(consent);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply* reply = m_network.get(request);
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            reply->deleteLater();
            QUrl redirect = QUrl::fromEncoded(reply->rawHeader("Location"));
            if (!redirect.isValid() || redirect.isEmpty()) {
                redirectStatus = -1;
                return;
            }
            if (!addToRedirect.isEmpty())
                redirect.setQuery(redirect.query(QUrl::FullyEncoded) + u'&' + addToRedirect);
            callRedirect(redirect);
        });
    }

private:
    void callRedirect(const QUrl& redirect)
    {
        QNetworkReply* reply = m_network.get(QNetworkRequest(redirect));
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            reply->deleteLater();
            redirectStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        });
    }

    QNetworkAccessManager m_network;
};
