#pragma once

#include "config/router/route_page.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace tavora::downloads {
class DownloadManagerProvider;
struct DownloadProgress;
struct DownloadsModel;
} // namespace tavora::downloads

namespace tavora::widgets {
class AppButton;
}

namespace tavora::profile {

class DownloadRowWidget;
class DownloadEmptyState;

// The viewer's downloads, by tab ("همه", "در حال دانلود", "دانلود شده"), where downloads
// are started, followed, cancelled, opened and deleted. All queue logic is the state
// holder's; the page maps taps to its operations, re-renders when the records or a row's
// place in the queue change, and words each progress report on the running row.
class DownloadManagerPage : public QWidget, public routing::RouteArgumentReceiver {
    Q_OBJECT
public:
    explicit DownloadManagerPage(downloads::DownloadManagerProvider& provider, QWidget* parent = nullptr);

    // An optional boolean: true shows the app bar "دانلود منیجر" with a back control.
    void setRouteArgument(const QVariant& argument) override;

    int selectedTab = 0; // 0 all, 1 downloading, 2 downloaded
    bool showAppBar = false;

    void render();
    void selectTab(int tab);
    [[nodiscard]] const QList<DownloadRowWidget*>& rows() const { return m_rows; }
    [[nodiscard]] QWidget* appBarWidget() const { return m_appBar; }
    // Shown where the selected tab has no row.
    [[nodiscard]] DownloadEmptyState* emptyState() const { return m_empty; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void open();
    void showProgress(const QString& recordId, const downloads::DownloadProgress& progress);
    QCoro::Task<> openFolder(downloads::DownloadsModel record);
    QCoro::Task<> play(downloads::DownloadsModel record);

    downloads::DownloadManagerProvider& m_provider;
    bool m_opened = false;
    QWidget* m_appBar = nullptr;
    QList<widgets::AppButton*> m_tabs;
    QVBoxLayout* m_list = nullptr;
    QVBoxLayout* m_column = nullptr;
    DownloadEmptyState* m_empty = nullptr;
    QList<DownloadRowWidget*> m_rows;
};

} // namespace tavora::profile
