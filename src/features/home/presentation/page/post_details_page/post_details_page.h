#pragma once

#include "config/router/route_page.h"
#include "core/enums/post_details_tab_enum.h"
#include "features/home/data/model/index_model.h"
#include "features/home/data/rules/post_link_state.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QScrollArea;

namespace tavora::profile {
class UserProvider;
}

namespace tavora::widgets {
class InputBox;
}

namespace tavora::home {

class MainRepository;

// The page of one film or series: the header with the title's information and its action
// buttons, the people and update boxes, and the tabs (details, comments, related titles, the
// collection and the tutorials).
class PostDetailsPage : public QWidget, public routing::RouteArgumentReceiver {
    Q_OBJECT
public:
    // Without a repository no record, comment or write reaches the service; without the
    // user holder the page shows no signed-in user.
    PostDetailsPage(MainRepository* repository, const profile::UserProvider* user, QWidget* parent = nullptr);
    ~PostDetailsPage() override;

    // The title's post id (an integer).
    void setRouteArgument(const QVariant& argument) override;

    QString token;
    SharedPostDetails details;
    bool loading = false;
    std::optional<qint64> postId;
    bool expanded = false;
    app::PostDetailsTabEnum tab = app::PostDetailsTabEnum::details;
    bool sending = false;
    QList<Post> tutorials;
    std::optional<QString> replyTarget;
    // The answer could not be read (not a transport failure): the page offers a retry.
    bool failed = false;

    // The signed-in user, read at every rebuild.
    [[nodiscard]] const profile::UserProvider* userProvider() const { return m_user; }

    void render();
    void selectTab(app::PostDetailsTabEnum value);
    void expandDescription();
    void onMainButton();
    void playPreview();
    void toggleBookmark();
    void sendComment();
    void replyTo(const QString& commentId);
    void retry() { getData(); }

    [[nodiscard]] widgets::InputBox* commentInput() const { return m_input; }
    [[nodiscard]] QWidget* content() const { return m_content; }

    // Starts the three start-up tasks for `id` (also what the route argument does).
    void start(qint64 id);

Q_SIGNALS:
    // The record fetch has ended; tests wait on it.
    void detailsLoaded();
    void tokenLoaded();
    void commentSent();

private:
    QCoro::Task<> readToken();
    QCoro::Task<> getData();
    QCoro::Task<> getTutorials();
    QCoro::Task<> buyPlan();
    QCoro::Task<> runSendComment(qint64 id, QString text, std::optional<QString> parent);

    MainRepository* m_repository;
    const profile::UserProvider* m_user;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    widgets::InputBox* m_input = nullptr; // kept across rebuilds (text and focus)
};

} // namespace tavora::home
