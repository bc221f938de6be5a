#pragma once

#include "config/router/route_page.h"
#include "features/home/data/rules/post_link_state.h"

#include <QCoroTask>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tavora::downloads {
class DownloadManagerProvider;
}

namespace tavora::widgets {
class AppBar;
class NetworkImageView;
} // namespace tavora::widgets

namespace tavora::home {

// What can be watched or downloaded of one title: a film's dubbed and subtitled links, or a
// series walked down season, episode, links. Every link row plays, copies or joins the
// download list.
class PostLinkPage : public QWidget, public routing::RouteArgumentReceiver {
    Q_OBJECT
public:
    explicit PostLinkPage(downloads::DownloadManagerProvider& downloads, QWidget* parent = nullptr);

    // The title record (shared or plain) the details page opened the links with.
    void setRouteArgument(const QVariant& argument) override;

    PostLinkState state;

    void render();
    void onBack();
    void openSeason(int index);
    void openEpisode(int index);
    void selectDubbed(bool dubbed);
    void toggleSeasonSeen(int index);
    void toggleEpisodeSeen(int index);
    void play(int row);
    void copyLink(int row);
    void addToDownloads(int row);
    void report();

    [[nodiscard]] widgets::AppBar* appBarWidget() const { return m_appBar; }
    [[nodiscard]] QWidget* content() const { return m_content; }

Q_SIGNALS:
    // A download add has ended (whatever its outcome); tests wait on it.
    void addFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> runAdd(int row, QString url);
    QWidget* buildLinks();
    QWidget* buildSeasons();
    QWidget* buildEpisodes();
    QWidget* seenMark(bool seen, std::function<void()> onTap, QWidget* parent);

    downloads::DownloadManagerProvider& m_downloads;
    widgets::NetworkImageView* m_background = nullptr;
    widgets::AppBar* m_appBar = nullptr;
    QLabel* m_subtitle = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_reportButton = nullptr;
};

} // namespace tavora::home
