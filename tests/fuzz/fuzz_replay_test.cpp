// Runs every kept input of every fuzz target (the seeds and the inputs of fixed crashes, in
// tests/fuzz/<target>/) through the target's checks, so that a fixed bug stays fixed in the
// ordinary build and test run, without clang.

#include "fuzz_target.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <map>
#include <string>

namespace {

// Targets register from static initialisers in other source files, whose order is unspecified; a
// local static is built on first use, so the map exists whichever runs first.
std::map<std::string, FuzzFunction>& targets()
{
    static std::map<std::string, FuzzFunction> registered;
    return registered;
}

} // namespace

bool registerFuzzTarget(const char* name, FuzzFunction function)
{
    // A second target under the same name would replace the first. The result only gives the
    // macro's constant something to be initialised with.
    targets()[name] = function;
    return true;
}

void fuzzPropertyBroken(const char* condition, const char* file, int line)
{
    // Throwing unwinds out of the target at its first broken check, back to the replay loop.
    throw FuzzPropertyBroken{std::string(condition) + " (" + file + ":" + std::to_string(line) + ")"};
}

class FuzzReplayTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keptInputsKeepTheProperties_data()
    {
        QTest::addColumn<QString>("target");
        // One row per registered target, so a failure in one leaves the others running.
        for (const auto& [name, function] : targets())
            QTest::newRow(name.c_str()) << QString::fromStdString(name);
    }

    void keptInputsKeepTheProperties()
    {
        QFETCH(QString, target);
        const FuzzFunction function = targets().at(target.toStdString());
        const QString folder = QStringLiteral(TAVORA_FUZZ_CASES_DIR "/") + target;
        QStringList inputs;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            inputs.append(it.next());
        // A missing folder also yields no files; without this check the row would pass having
        // tested nothing.
        QVERIFY2(!inputs.isEmpty(), qPrintable(QStringLiteral("no kept inputs in ") + folder));

        for (const QString& path : std::as_const(inputs)) {
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            const QByteArray bytes = file.readAll();
            try {
                function(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
            } catch (const FuzzPropertyBroken& broken) {
                // FuzzPropertyBroken does not derive from std::exception, hence its own handler.
                // QFAIL returns, so this target's remaining inputs are not run.
                QFAIL(qPrintable(path + QLatin1String(": ") + QString::fromStdString(broken.what)));
            } catch (const std::exception& error) {
                QFAIL(qPrintable(path + QLatin1String(": unexpected exception: ") + QString::fromUtf8(error.what())));
            }
        }
    }
};

QTEST_GUILESS_MAIN(FuzzReplayTest)
#include "fuzz_replay_test.moc"
