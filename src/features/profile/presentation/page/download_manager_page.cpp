#include "features/profile/presentation/page/download_manager_page.h"

#include "core/downloads/download_engine.h"
#include "core/downloads/download_manager_provider.h"
#include "features/profile/presentation/widgets/download_empty_state.h"
#include "features/profile/presentation/widgets/download_row_widget.h"
#include "widgets/common.h"
#include "widgets/scroll_bars.h"

#include <QCoroFuture>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

using namespace tavora::downloads;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::profile {

namespace {

const QStringList tabTitles = {QStringLiteral("همه"), QStringLiteral("در حال دانلود"), QStringLiteral("دانلود شده")};

// The path of a downloaded record's file when the file is there.
QCoro::Task<std::optional<QString>> presentFile(DownloadEngine& engine, DownloadsModel record)
{
    const QString url = record.downloadUrl.value_or(QString());
    const QString name = DownloadEngine::fileNameFor(url, record.fileName);
    const bool present = co_await engine.findFile(name);
    std::optional<QString> path;
    if (present)
        path = engine.filePathFor(url, record.fileName);
    co_return path;
}

// Judged by the content, never by the name alone, so a downloaded program or script is never
// started. Matroska's signature is the same for sound and pictures, so its content reads only
// as "application/x-matroska"; such a file counts as a video when its name says so too.
bool isVideoFile(const QString& file)
{
    const QMimeDatabase db;
    const QString byContent = db.mimeTypeForFile(file, QMimeDatabase::MatchContent).name();
    if (byContent.startsWith(u"video/"))
        return true;
    return byContent == u"application/x-matroska" &&
           db.mimeTypeForFile(file, QMimeDatabase::MatchExtension).name().startsWith(u"video/");
}

} // namespace

DownloadManagerPage::DownloadManagerPage(DownloadManagerProvider& provider, QWidget* parent)
    : QWidget(parent)
    , m_provider(provider)
{
    build();
    connect(&m_provider, &DownloadManagerProvider::recordsChanged, this, &DownloadManagerPage::render);
    connect(&m_provider, &DownloadManagerProvider::stateChanged, this, &DownloadManagerPage::render);
    connect(&m_provider, &DownloadManagerProvider::progressChanged, this, &DownloadManagerPage::showProgress);
}

void DownloadManagerPage::build()
{
    // The list is see-through: the page paints the background under it.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::black12);
    setPalette(pal);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    m_column = column;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    m_appBar = appBar(QStringLiteral("دانلود منیجر"));
    m_appBar->hide();
    column->addWidget(m_appBar);

    auto* tabRow = new QHBoxLayout;
    tabRow->setSpacing(10);
    tabRow->addStretch(1);
    for (int i = 0; i < tabTitles.size(); ++i) {
        AppButton* tab = button({.color = AppColors::white12,
                                 .onTap = [this, i] { selectTab(i); },
                                 .text = tabTitles[i],
                                 .height = 45,
                                 .width = 120});
        m_tabs.append(tab);
        tabRow->addWidget(tab);
    }
    tabRow->addStretch(1);
    column->addLayout(tabRow);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    styleScrollBars(scroll);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* listHost = new QWidget;
    listHost->setAttribute(Qt::WA_TranslucentBackground);
    m_list = new QVBoxLayout(listHost);
    m_list->setContentsMargins(AppSizes::pagePadding, 0, AppSizes::pagePadding, AppSizes::pagePadding);
    m_list->setSpacing(12);
    m_empty = new DownloadEmptyState(listHost);
    m_empty->hide();
    m_list->addWidget(m_empty);
    m_list->addStretch(1);
    scroll->setWidget(listHost);
    column->addWidget(scroll, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(directionality(content));
    render();
}

void DownloadManagerPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_opened)
        QTimer::singleShot(0, this, &DownloadManagerPage::open); // after the first frame
}

void DownloadManagerPage::open()
{
    if (m_opened)
        return;
    m_opened = true;
    m_provider.readVideoAtDatabase(); // not waited for; its notification re-renders
    render();
}

void DownloadManagerPage::setRouteArgument(const QVariant& argument)
{
    showAppBar = argument.typeId() == QMetaType::Bool && argument.toBool();
    open();
    render();
}

void DownloadManagerPage::selectTab(int tab)
{
    selectedTab = tab;
    render();
}

void DownloadManagerPage::render()
{
    m_appBar->setVisible(showAppBar);
    // Without the header bar the tab row keeps the page's margin from the title bar above.
    m_column->setContentsMargins(0, showAppBar ? 0 : AppSizes::pagePadding, 0, 0);
    for (int i = 0; i < m_tabs.size(); ++i) {
        const bool selected = i == selectedTab;
        m_tabs[i]->setColor(selected ? AppColors::yellow0A : AppColors::white12);
        m_tabs[i]->setTextColor(selected ? AppColors::black : AppColors::white);
    }

    const QList<DownloadsModel>& records = m_provider.downloads();
    // Rows are kept and updated in place, so posters are not fetched again on every report.
    while (m_rows.size() < records.size()) {
        auto* row = new DownloadRowWidget;
        // Each tap acts on the record the row shows at that moment.
        row->onDownload = [this, row] {
            m_provider.addToQueue(row->state().record);
            render();
        };
        row->onCancel = [this, row] {
            const DownloadsModel record = row->state().record;
            if (m_provider.queueEntryOf(record).state == DownloadStateEnum::downloading)
                m_provider.cancelDownload(record);
            else
                m_provider.removeFromQueue(record);
            render();
        };
        row->onDelete = [this, row] {
            m_provider.deleteDownload(row->state().record);
            render();
        };
        row->onOpenFolder = [this, row] { openFolder(row->state().record); };
        row->onPlay = [this, row] { play(row->state().record); };
        m_list->insertWidget(m_list->count() - 2, row); // before the empty state and the stretch
        m_rows.append(row);
    }
    while (m_rows.size() > records.size()) {
        // A row may be removed from inside its own tap; it goes once the tap is over.
        DownloadRowWidget* row = m_rows.takeLast();
        row->hide();
        row->deleteLater();
    }

    bool anyShown = false;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const DownloadsModel& record = records[i];
        const DownloadQueueModel entry = m_provider.queueEntryOf(record);
        DownloadRowState state;
        state.record = record;
        state.queued = entry.id.has_value();
        state.running = state.queued && entry.state == DownloadStateEnum::downloading;
        if (state.running)
            state.progress = m_provider.progress(*record.id);
        DownloadRowWidget* row = m_rows[i];
        row->setState(state);
        const bool shown = selectedTab == 0 || (selectedTab == 1 && state.running) ||
                           (selectedTab == 2 && record.isDownloaded);
        row->setVisible(shown);
        anyShown = anyShown || shown;
    }
    m_empty->showFor(selectedTab, !records.isEmpty());
    m_empty->setVisible(!anyShown);
}

void DownloadManagerPage::showProgress(const QString& recordId, const DownloadProgress& progress)
{
    // Only the running row's progress part changes; the list and the tabs stay as they are.
    for (DownloadRowWidget* row : std::as_const(m_rows)) {
        if (row->state().running && row->state().record.id == recordId)
            row->setProgress(progress);
    }
}

QCoro::Task<> DownloadManagerPage::openFolder(DownloadsModel record)
{
    const std::optional<QString> path = co_await presentFile(m_provider.engine(), record);
    if (path)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(*path).absolutePath()));
}

QCoro::Task<> DownloadManagerPage::play(DownloadsModel record)
{
    QPointer<DownloadManagerPage> self(this);
    const std::optional<QString> path = co_await presentFile(m_provider.engine(), record);
    if (!path || !self)
        co_return;
    // Only a video is handed to the desktop.
    const QString file = *path;
    auto check = QtConcurrent::run([file] { return isVideoFile(file); });
    const bool isVideo = co_await check;
    if (!self)
        co_return;
    if (isVideo)
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    else
        showSnackBar(QStringLiteral("این فایل ویدیو نیست و پخش نمی‌شود."),
                     AppColors::red00);
}

} // namespace tavora::profile
