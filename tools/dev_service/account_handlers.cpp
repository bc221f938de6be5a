/*
 * Answers the account, request, plan and payment calls of the service by turning HTTP input into
 * AccountStore calls and the results into JSON or a short message. A typical handler reads and
 * checks its input first, then resolves the viewer from the Authorization header, and only then
 * changes or reads the store. The helpers that take the response write the refusal themselves, so
 * a handler must return at once when one of them yields nothing; otherwise a second answer would
 * replace the first.
 */
#include "account_handlers.h"

#include "feeds.h"
#include "http_util.h"
#include "request_helpers.h"

namespace devservice {
namespace {

AccountStore& accounts(const RequestContext& ctx)
{
    return ctx.state.accounts;
}
// A missing header gives an empty string, which the store treats like any other value without a
// bearer prefix.
std::string authorization(const httplib::Request& req)
{
    return req.get_header_value("Authorization");
}

void sendToken(httplib::Response& res, const std::string& token, const std::string& message)
{
    setOrderedJson(res, 200, Json{{"token", token}, {"message", message}});
}

// Numbers such as the id and the status go out as strings. "user_nicename" falls back to the login
// when there is no display name, while "display_name" is sent as it is. The avatar is stored
// without its base address, which is put in front here for the current request.
Json userJson(const User& u, const RenderContext& rc)
{
    return {{"ID", std::to_string(u.id)},
            {"user_login", u.login},
            {"user_nicename", u.displayName.empty() ? u.login : u.displayName},
            {"user_email", u.email},
            {"user_url", ""},
            {"user_registered", u.registered},
            {"user_activation_key", ""},
            {"user_status", "0"},
            {"display_name", u.displayName},
            {"first_name", u.firstName},
            {"last_name", u.lastName},
            {"phone", u.phone},
            {"expire_licence", u.expireLicence},
            {"is_vip", u.vip},
            {"avatar", rc.images + u.avatar}};
}

// Runs `f` for the signed-in viewer, or answers 401.
template <class F> bool signedIn(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res, F&& f)
{
    // The store calls `f` with the matching user and reports whether there was one. `f` does not
    // run for an unknown token, so whatever it was to fill keeps its initial value.
    if (accounts(ctx).withUser(authorization(req), std::forward<F>(f)))
        return true;
    refuseUnsigned(res);
    return false;
}

// Returns 0 when nobody is signed in, and the 401 is then already written, so callers just return.
// This relies on no account having the id 0.
long long userId(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    long long id = 0;
    signedIn(ctx, req, res, [&](User& u) { id = u.id; });
    return id;
}

} // namespace

void handleLogin(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const auto body = objectBody(req, res);
    // Each field is read only if the one before it was there, so a body lacking both fields gets
    // one refusal, for "username". Testing the last value covers the whole chain.
    const auto username = body ? textField(*body, "username", res) : std::nullopt;
    const auto password = username ? textField(*body, "password", res) : std::nullopt;
    if (!password)
        return;
    // An unknown user and a wrong password give the same empty result and so the same message.
    if (const auto token = accounts(ctx).login(*username, *password))
        sendToken(res, *token, "ورود با موفقیت انجام شد");
    else
        setMessage(res, 400, "نام کاربری یا رمز عبور اشتباه است");
}

void handleRegister(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const auto body = objectBody(req, res);
    if (!body)
        return;
    const auto email = textField(*body, "email", res);
    const auto username = email ? textField(*body, "username", res) : std::nullopt;
    const auto password = username ? textField(*body, "password", res) : std::nullopt;
    const auto rePassword = password ? textField(*body, "re-password", res) : std::nullopt;
    if (!rePassword)
        return;
    std::string token;
    // An empty text means success, and only then is `token` filled; otherwise the text is the
    // message for the viewer.
    const std::string refusal = accounts(ctx).registerUser(*email, *username, *password, *rePassword, token);
    if (refusal.empty())
        sendToken(res, token, "ثبت نام با موفقیت انجام شد");
    else
        setMessage(res, 400, refusal);
}

void handleLoginGoogle(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const auto body = objectBody(req, res);
    const auto idToken = body ? textField(*body, "token", res) : std::nullopt;
    if (!idToken)
        return;
    // The store creates the account on the first sign-in with an address, so this call can
    // register as well as sign in.
    if (const auto token = accounts(ctx).loginGoogle(*idToken))
        sendToken(res, *token, "ورود با گوگل انجام شد");
    else
        setMessage(res, 400, "ورود با گوگل انجام نشد");
}

void handleSendRecoveryCode(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const auto body = objectBody(req, res);
    const auto email = body ? textField(*body, "email", res) : std::nullopt;
    if (!email)
        return;
    // Nothing is mailed from here: the store only notes that a code was asked for, which
    // handleChangePassword() depends on.
    if (accounts(ctx).sendRecoveryCode(*email))
        setMessage(res, 200, "کد بازیابی به ایمیل شما ارسال شد");
    else
        setMessage(res, 400, "کاربری با این ایمیل پیدا نشد");
}

void handleChangePassword(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const auto body = objectBody(req, res);
    if (!body)
        return;
    const auto email = textField(*body, "email", res);
    const auto code = email ? textField(*body, "code", res) : std::nullopt;
    const auto password = code ? textField(*body, "password", res) : std::nullopt;
    const auto rePassword = password ? textField(*body, "re-password", res) : std::nullopt;
    if (!rePassword)
        return;
    std::string token;
    // Succeeds only after a recovery request for the same email text. Success also signs the
    // viewer in, because the answer carries a new token.
    const std::string refusal = accounts(ctx).changePassword(*email, *code, *password, *rePassword, token);
    if (refusal.empty())
        sendToken(res, token, "رمز عبور تغییر کرد");
    else
        setMessage(res, 400, refusal);
}

void handleGetInfo(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const RenderContext rc = contextOf(ctx, req);
    Json user;
    // The JSON is built inside the callback, while the user is at hand, and sent after it has
    // returned.
    if (signedIn(ctx, req, res, [&](User& u) { user = userJson(u, rc); }))
        setOrderedJson(res, 200, Json{{"data", user}});
}

void handleChangeInfo(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const auto body = objectBody(req, res);
    if (!body)
        return;
    const auto first = textField(*body, "first_name", res);
    const auto last = first ? textField(*body, "last_name", res) : std::nullopt;
    const auto display = last ? textField(*body, "display_name", res) : std::nullopt;
    const auto email = display ? textField(*body, "email", res) : std::nullopt;
    if (!email)
        return;
    std::optional<std::string> phone;
    // The phone is optional: when absent, the stored one stays. When present but unreadable, the
    // handler stops here, before any other field has been changed.
    if (body->contains("phone") && !(phone = textField(*body, "phone", res)))
        return;
    // All input has been checked by now, so the fields are changed together or not at all.
    if (signedIn(ctx, req, res, [&](User& u) {
            u.firstName = *first;
            u.lastName = *last;
            u.displayName = *display;
            u.email = *email;
            if (phone)
                u.phone = *phone;
        }))
        setMessage(res, 200, "اطلاعات شما ذخیره شد");
}

void handleSetAvatar(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const std::string id = req.get_param_value("id");
    std::string file;
    // The list is rendered with a default context, not the request's, because the chosen value is
    // stored and userJson() adds the image address of each later request. Storing a full address
    // would put that prefix in twice.
    for (const auto& a : avatars(RenderContext{})) {
        if (a["id"] == id)
            file = a["url"].get<std::string>();
    }
    // Still empty when no avatar has the id, which includes a request without "id".
    if (file.empty()) {
        setMessage(res, 400, "آواتار انتخاب شده وجود ندارد");
        return;
    }
    if (signedIn(ctx, req, res, [&](User& u) { u.avatar = file; }))
        setMessage(res, 200, "آواتار تغییر کرد");
}

void handleListAvatar(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    if (userId(ctx, req, res))
        setOrderedJson(res, 200, avatars(contextOf(ctx, req)));
}

void handleSendRequest(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const auto body = objectBody(req, res);
    if (!body)
        return;
    const auto nameEn = textField(*body, "name_en", res);
    const auto nameFa = nameEn ? textField(*body, "name_fa", res) : std::nullopt;
    const auto type = nameFa ? textField(*body, "type", res) : std::nullopt;
    const auto year = type ? textField(*body, "year", res) : std::nullopt;
    if (!year)
        return;
    // Checked before the sign-in, so a wrong type is answered with 400 even without a valid token.
    if (*type != "movies" && *type != "series") {
        setMessage(res, 400, "نوع درخواست باید movies یا series باشد");
        return;
    }
    if (const long long id = userId(ctx, req, res)) {
        // The id 0 and the empty status are placeholders; addRequest() sets both.
        accounts(ctx).addRequest(id, {0, *type, *nameEn, *nameFa, *year, {}});
        setMessage(res, 200, "درخواست شما ثبت شد");
    }
}

void handleListRequest(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const long long id = userId(ctx, req, res);
    if (!id)
        return;
    // Starts as an array so that a viewer without requests gets [] and not null.
    Json out = Json::array();
    for (const auto& r : accounts(ctx).requests(id))
        out.push_back({{"id", r.id},
                       {"type", r.type},
                       {"name_en", r.nameEn},
                       {"name_fa", r.nameFa},
                       {"year", r.year},
                       {"status", r.status}});
    setOrderedJson(res, 200, out);
}

void handleListMovieRequest(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    if (!userId(ctx, req, res))
        return;
    // Titles the service added after the viewer asked for them.
    const RenderContext rc = contextOf(ctx, req);
    Json out = Json::array();
    // These ids must exist in the catalogue, since the lookup result is dereferenced directly.
    for (long long id : {1012LL, 2004LL, 1033LL, 2011LL})
        out.push_back(postItem(*catalogue().title(id), rc));
    setOrderedJson(res, 200, out);
}

void handleRemoveRequest(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const auto requestId = queryNumber(req, "id", -1);
    const long long id = userId(ctx, req, res);
    if (!id)
        return;
    // An unreadable id and an id that is not in this viewer's own list both end in the 404.
    if (requestId && accounts(ctx).removeRequest(id, *requestId))
        setMessage(res, 200, "درخواست حذف شد");
    else
        setMessage(res, 404, "درخواستی با این شناسه پیدا نشد");
}

void handleListTransaction(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    if (const long long id = userId(ctx, req, res))
        setOrderedJson(res, 200, Json(accounts(ctx).transactions(id)));
}

// Needs no token, unlike handlePlanBuy().
void handleTextPlan(const RequestContext&, const httplib::Request&, httplib::Response& res)
{
    setOrderedJson(res, 200, textPlan());
}

void handlePlanBuy(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    if (userId(ctx, req, res))
        setOrderedJson(res, 200, plans());
}

void handleCheckDiscount(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const auto body = objectBody(req, res);
    const auto plan = body ? intField(*body, "plan_id", res) : std::nullopt;
    const auto code = plan ? textField(*body, "code", res) : std::nullopt;
    // The order matters: userId() runs only when the body was complete, so a refusal for a field
    // is not followed by a 401.
    if (!code || !userId(ctx, req, res))
        return;
    if (const auto discount = discountFor(*plan, *code))
        setOrderedJson(res, 200, *discount);
    else
        setMessage(res, 400, "کد تخفیف معتبر نیست");
}

void handleBuy(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const auto body = objectBody(req, res);
    const auto plan = body ? intField(*body, "plan_id", res) : std::nullopt;
    if (!plan)
        return;
    // A price of 0 stands for an unknown plan, so a plan that costs nothing could not be bought
    // through this handler.
    long long price = planPrice(*plan);
    if (!price) {
        setMessage(res, 400, "طرح انتخاب شده وجود ندارد");
        return;
    }
    if (body->contains("code")) {
        const auto code = textField(*body, "code", res);
        if (!code)
            return;
        // Looked up again from the plan and the code, so the price comes from the service and not
        // from the client.
        const auto discount = discountFor(*plan, *code);
        if (!discount) {
            setMessage(res, 400, "کد تخفیف معتبر نیست");
            return;
        }
        // "price_pay" is the amount left to pay and replaces the plan's price; it is not
        // subtracted from it.
        price = (*discount)["price_pay"].get<long long>();
    }
    // The viewer is resolved last, so a wrong plan or code gets its 400 first and no order is
    // created for a refused call.
    const long long id = userId(ctx, req, res);
    if (!id)
        return;
    const long long order = accounts(ctx).newOrder(id, *plan, price);
    const RenderContext rc = contextOf(ctx, req);
    const std::string host = rc.images.substr(0, rc.images.size() - std::string("images/").size());
    setOrderedJson(res, 200, Json{{"url", host + "payment?order=" + std::to_string(order)}});
}

void handleWatchList(const RequestContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const auto page = queryNumber(req, "page", 1);
    const auto perPage = queryNumber(req, "per_page", 20);
    // Refused before the sign-in; when absent, the two values are asked for with the defaults 1
    // and 20.
    if (!page || !perPage) {
        setMessage(res, 400, "page و per_page باید عدد باشند");
        return;
    }
    std::vector<long long> ids;
    // Only the ids are copied inside the callback; the titles are rendered afterwards.
    if (!signedIn(ctx, req, res, [&](User& u) { ids = u.watchList; }))
        return;
    const RenderContext rc = contextOf(ctx, req);
    Json all = Json::array();
    // Every stored id must name a catalogue title, because the result is dereferenced directly.
    for (long long id : ids)
        all.push_back(postItem(*catalogue().title(id), rc));
    setOrderedJson(res, 200, pageOf(all, *page, *perPage));
}

void handlePaymentPage(const RequestContext&, const httplib::Request& req, httplib::Response& res)
{
    const std::string order = req.get_param_value("order");
    std::string digits;
    // The value goes into the page and its links without escaping, so only the digits 0 to 9 are
    // kept: "a1b2" becomes "12".
    for (char c : order) {
        if (c >= '0' && c <= '9')
            digits += c;
    }
    res.status = 200;
    // Both links carry the order number back to the program and differ only in the status, "ok" or
    // "error". The page does not touch the store, so the transaction keeps the status that
    // newOrder() gave it.
    res.set_content("<!doctype html><html lang=\"fa\" dir=\"rtl\"><meta charset=\"utf-8\"><title>پرداخت</title>"
                    "<body><h1>درگاه پرداخت آزمایشی</h1><p>سفارش " +
                        digits +
                        "</p>"
                        "<p><a href=\"tavora://payment?status=ok&order=" +
                        digits +
                        "\">پرداخت موفق</a></p>"
                        "<p><a href=\"tavora://payment?status=error&order=" +
                        digits + "\">انصراف</a></p></body></html>",
                    "text/html; charset=utf-8");
}

} // namespace devservice
