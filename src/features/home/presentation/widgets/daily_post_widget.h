#pragma once

#include "features/home/data/model/daily_post_model.h"
#include "features/home/presentation/widgets/feed_sources.h"

#include <QJsonObject>
#include <QWidget>

#include <optional>

namespace tavora::home {

// The daily pick's card in the home feed: "بزن بریم" shows why the day's title is worth
// watching and then opens it, or says that there is no pick; "کجا بریم؟" explains the card.
// It fetches the pick and its help texts itself, from the feed page's sources.
class DailyPostWidget : public QWidget {
    Q_OBJECT
public:
    explicit DailyPostWidget(FeedSources sources, QWidget* parent = nullptr);

    // The help texts (key → text) and the day's pick; absent until they arrive or when
    // their fetch failed.
    std::optional<QJsonObject> texts;
    std::optional<DailyPostModel> pick;

    // Starts fetching the help texts (`ProfileRepository::textPlan`).
    void loadTexts();
    void getData();
    void showWhereGoDialog();
    void showNotFoundDialog();
    void showMovieDetailsDialog();
    // What "بزن بریم" does.
    void go();

    // The text under `key` of the help texts ("" when missing).
    QString text(const QString& key) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    FeedSources m_sources;
    QWidget* m_card = nullptr;
    QWidget* m_logo = nullptr;
};

} // namespace tavora::home
