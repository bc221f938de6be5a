#pragma once

#include "config/router/route_page.h"
#include "features/home/data/model/actor_model.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QScrollArea;

namespace tavora::widgets {
class AppBar;
}

namespace tavora::home {

class MainRepository;

// One actor or director: portrait, name, the films and series they appear in, and the
// biography.
class ActorDetailsPage : public QWidget, public routing::RouteArgumentReceiver {
    Q_OBJECT
public:
    // Without a repository the page shows that the person was not found.
    explicit ActorDetailsPage(MainRepository* repository, QWidget* parent = nullptr);

    // The person's id as decimal text.
    void setRouteArgument(const QVariant& argument) override;

    bool loading = true;
    QString actorId;
    std::optional<ActorModel> actor;
    int selectedTab = 0; // 0 films, 1 series, 2 biography

    void render();
    void selectTab(int tab);
    // The tabs shown for the record: (index, label).
    [[nodiscard]] QList<std::pair<int, QString>> tabs() const;
    [[nodiscard]] QList<Post> postsOfTab(int tab) const;

    [[nodiscard]] widgets::AppBar* appBarWidget() const { return m_appBar; }
    [[nodiscard]] QWidget* content() const { return m_content; }

Q_SIGNALS:
    void loaded();

private:
    QCoro::Task<> getData();

    MainRepository* m_repository;
    widgets::AppBar* m_appBar = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
};

} // namespace tavora::home
