#pragma once

#include "features/home/presentation/widgets/section_assembly.h"

#include <QCoroTask>
#include <QWidget>

class QStackedWidget;
class QLabel;

namespace tavora::home {

class LazySectionList;

// A page that shows a feed of sections (home, films, series): the loading indicator while
// the feed is fetched, then the sections' views in one vertical list built as it scrolls.
// When the fetch fails in a way the repository does not absorb (the overall time-out, a
// malformed answer) it shows a short message with a retry button.
class FeedPage : public QWidget {
    Q_OBJECT
public:
    explicit FeedPage(FeedSources sources, QWidget* parent = nullptr);

    QList<IndexModel> sections;
    QList<SectionView> views;
    bool loading = false;

    // Fetches the feed and shows it.
    void getData();
    // Rebuilds `views` from `sections`.
    QList<SectionView> fillingUiWidget();

    LazySectionList* list() const { return m_list; }
    bool showsError() const;

Q_SIGNALS:
    // The feed was shown (or the error), for tests and measurements.
    void loaded();

protected:
    [[nodiscard]] const FeedSources& sources() const { return m_sources; }
    // The feed this page shows.
    virtual QCoro::Task<QList<IndexModel>> fetchSections() = 0;

public:
    // Shows `views` / the error message (the load calls them).
    void render();
    void showError();

private:
    FeedSources m_sources;
    QStackedWidget* m_stack;
    QWidget* m_loading;
    QWidget* m_error;
    LazySectionList* m_list;
};

} // namespace tavora::home
