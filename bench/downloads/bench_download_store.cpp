// Opening the download store with 10,000 records, and adding one record to it.

#include "core/downloads/download_record_adapter.h"
#include "core/downloads/record_store.h"
#include "core/downloads/video_storage_box.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tavora::downloads;

namespace {

constexpr int recordCount = 10000;

DownloadsModel sample(int i)
{
    DownloadsModel r;
    r.id = r.fileName = QStringLiteral("Series.S01E%1.1080p-1a2b3c4d.mkv").arg(i);
    r.title = QStringLiteral("سریال نمونه با عنوانی نسبتا بلند");
    r.downloadUrl = QStringLiteral("https://files.example.com/series/s01/1080/Series.S01E%1.1080p.mkv").arg(i);
    r.image = QStringLiteral("https://img.example.com/posters/%1.jpg").arg(i);
    return r;
}

// A folder holding a store of 10,000 records, written once.
const QTemporaryDir& storeOf10k()
{
    static QTemporaryDir dir;
    static bool filled = false;
    if (!filled) {
        QByteArray file;
        for (int i = 0; i < recordCount; ++i)
            file += storeframe::encodeFrame(storeframe::StoreKey::integer(std::uint32_t(i)),
                                            DownloadsModelAdapter::encodeValue(sample(i)));
        QFile out(dir.filePath(QStringLiteral("video-storage") + RecordStore::dataExtension));
        out.open(QIODevice::WriteOnly);
        out.write(file);
        filled = true;
    }
    return dir;
}

// Open: read the file, check every frame and index the records.
void BM_Open10k(benchmark::State& state)
{
    const QString folder = storeOf10k().path();
    for (auto _ : state) {
        auto opened = RecordStore::open(folder, QStringLiteral("video-storage"));
        if (!opened.store)
            state.SkipWithError("store did not open");
        benchmark::DoNotOptimize(opened.store->entries().size());
    }
}

// Add one record to the open store: one frame written and made durable (fdatasync).
void BM_AddOneTo10k(benchmark::State& state)
{
    QTemporaryDir dir;
    QFile::copy(storeOf10k().filePath(QStringLiteral("video-storage") + RecordStore::dataExtension),
                dir.filePath(QStringLiteral("video-storage") + RecordStore::dataExtension));
    auto opened = RecordStore::open(dir.path(), QStringLiteral("video-storage"));
    const QByteArray value = DownloadsModelAdapter::encodeValue(sample(recordCount));
    for (auto _ : state)
        opened.store->put(opened.store->nextKey(), value);
}

// The whole road the download manager page takes: open through the worker thread and read
// all 10,000 records back as decoded records.
void BM_OpenAndReadAll10k(benchmark::State& state)
{
    const QString folder = storeOf10k().path();
    for (auto _ : state) {
        VideoStorageBox box;
        const QString error = QCoro::waitFor(box.open(folder, QStringLiteral("video-storage")));
        const auto records = QCoro::waitFor(box.values());
        if (!error.isEmpty() || records.size() != recordCount)
            state.SkipWithError("store did not open");
    }
}

BENCHMARK(BM_Open10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddOneTo10k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenAndReadAll10k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
