#pragma once

#include "service_state.h"

#include <httplib.h>

namespace devservice {

// Sign-in: user name and password, registration, Google (the test ID token), the e-mailed code.
void handleLogin(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleRegister(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleLoginGoogle(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleSendRecoveryCode(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleChangePassword(const RequestContext&, const httplib::Request&, httplib::Response&);

// The signed-in viewer's account (401 without a valid token).
void handleGetInfo(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleChangeInfo(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleSetAvatar(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleListAvatar(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleSendRequest(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleListRequest(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleListMovieRequest(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleRemoveRequest(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleListTransaction(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleTextPlan(const RequestContext&, const httplib::Request&, httplib::Response&);
void handlePlanBuy(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleCheckDiscount(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleBuy(const RequestContext&, const httplib::Request&, httplib::Response&);
void handleWatchList(const RequestContext&, const httplib::Request&, httplib::Response&);
// The payment page the purchase opens in the browser; its links lead back to the program.
void handlePaymentPage(const RequestContext&, const httplib::Request&, httplib::Response&);

} // namespace devservice
