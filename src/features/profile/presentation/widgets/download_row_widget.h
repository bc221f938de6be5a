#pragma once

#include "core/downloads/download_progress.h"
#include "core/downloads/download_record.h"

#include <QFrame>
#include <QString>

#include <functional>

class QLabel;
class QWidget;

namespace tavora::widgets {

class AppButton;
class NetworkImageView;
} // namespace tavora::widgets

namespace tavora::profile {

class DownloadProgressLine;
class ElidedLabel;

// What one row of the download manager shows.
struct DownloadRowState {
    downloads::DownloadsModel record;
    bool queued = false;                  // waiting or running
    bool running = false;                 // the running download
    downloads::DownloadProgress progress; // the running download's; worded by `downloadProgressText`
};

// One record of the download list: the poster (with the percent badge while running), the
// title and file name, the delete button and the buttons of its state, and while it runs
// the progress bar with size, speed and remaining time.
class DownloadRowWidget : public QFrame {
    Q_OBJECT
public:
    explicit DownloadRowWidget(QWidget* parent = nullptr);

    void setState(const DownloadRowState& state);
    // A new report for the running row; only its progress part changes.
    void setProgress(const downloads::DownloadProgress& progress);
    [[nodiscard]] const DownloadRowState& state() const { return m_state; }

    std::function<void()> onDownload;   // "دانلود"
    std::function<void()> onCancel;     // "لغو دانلود"
    std::function<void()> onDelete;     // the delete icon
    std::function<void()> onOpenFolder; // "باز کردن پوشه"
    std::function<void()> onPlay;       // "پخش"

    // For tests: the parts that change with the state.
    widgets::AppButton* downloadButton() const { return m_download; }
    widgets::AppButton* openFolderButton() const { return m_openFolder; }
    widgets::AppButton* playButton() const { return m_play; }
    QWidget* deleteButton() const { return m_delete; }
    QLabel* badge() const { return m_badge; }
    QWidget* progressPart() const { return m_progressPart; }
    QLabel* remainingLabel() const { return m_remaining; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showProgress();

    DownloadRowState m_state;
    widgets::NetworkImageView* m_poster = nullptr;
    QLabel* m_badge = nullptr;
    ElidedLabel* m_title = nullptr;
    ElidedLabel* m_fileName = nullptr;
    QWidget* m_delete = nullptr;
    widgets::AppButton* m_download = nullptr;
    widgets::AppButton* m_openFolder = nullptr;
    widgets::AppButton* m_play = nullptr;
    QWidget* m_progressPart = nullptr;
    DownloadProgressLine* m_bar = nullptr;
    QLabel* m_sizeSpeed = nullptr;
    QLabel* m_remaining = nullptr;
};

} // namespace tavora::profile
