#pragma once

#include "core/downloads/download_progress.h"
#include "core/downloads/download_record.h"

#include <QFrame>
#include <QString>

#include <functional>

class AppButton;
class NetworkImageView;
class QLabel;
class QWidget;
class DownloadProgressLine;
class ElidedLabel;

// What one row of the download manager shows.
struct DownloadRowState {
    DownloadsModel record;
    bool queued = false;       // waiting or running
    bool running = false;      // the running download
    DownloadProgress progress; // the running download's; worded by `downloadProgressText`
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
    void setProgress(const DownloadProgress& progress);
    [[nodiscard]] const DownloadRowState& state() const { return m_state; }

    std::function<void()> onDownload;   // "دانلود"
    std::function<void()> onCancel;     // "لغو دانلود"
    std::function<void()> onDelete;     // the delete icon
    std::function<void()> onOpenFolder; // "باز کردن پوشه"
    std::function<void()> onPlay;       // "پخش"

    // For tests: the parts that change with the state.
    AppButton* downloadButton() const { return m_download; }
    AppButton* openFolderButton() const { return m_openFolder; }
    AppButton* playButton() const { return m_play; }
    QWidget* deleteButton() const { return m_delete; }
    QLabel* badge() const { return m_badge; }
    QWidget* progressPart() const { return m_progressPart; }
    QLabel* remainingLabel() const { return m_remaining; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showProgress();

    DownloadRowState m_state;
    NetworkImageView* m_poster = nullptr;
    QLabel* m_badge = nullptr;
    ElidedLabel* m_title = nullptr;
    ElidedLabel* m_fileName = nullptr;
    QWidget* m_delete = nullptr;
    AppButton* m_download = nullptr;
    AppButton* m_openFolder = nullptr;
    AppButton* m_play = nullptr;
    QWidget* m_progressPart = nullptr;
    DownloadProgressLine* m_bar = nullptr;
    QLabel* m_sizeSpeed = nullptr;
    QLabel* m_remaining = nullptr;
};
