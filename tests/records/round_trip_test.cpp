// Every record against one complete fixture: nothing is lost or renamed on the way through the
// record, keys come back in the service's order, and a record survives its own JSON form.

#include "record_registry.h"

#include <QtTest>

using namespace records_test;

class RoundTripTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void completeFormIsWrittenBackUnchanged_data();
    void completeFormIsWrittenBackUnchanged();
    void nullsAndMissingKeysWriteNulls_data();
    void nullsAndMissingKeysWriteNulls();
};

void RoundTripTest::completeFormIsWrittenBackUnchanged_data()
{
    QTest::addColumn<QString>("record");
    const Json fixtures = canonicalRecords();
    QVERIFY2(fixtures.size() == std::size_t(registry().size()), "every record has a fixture");
    for (const auto& [name, value] : fixtures.items())
        QTest::newRow(name.c_str()) << QString::fromStdString(name);
}

void RoundTripTest::completeFormIsWrittenBackUnchanged()
{
    QFETCH(QString, record);
    const Json fixture = canonicalRecords().at(record.toStdString());
    QVERIFY(registry().contains(record));
    // Same keys, same order, same values (dump() keeps the key order).
    QCOMPARE(dumped(decodeAndWrite(record, fixture)), dumped(fixture));
    QVERIFY(registry().value(record).stableThroughJson(fixture));
}

void RoundTripTest::nullsAndMissingKeysWriteNulls_data()
{
    QTest::addColumn<QString>("record");
    for (const QString& name : registry().keys())
        QTest::newRow(qPrintable(name)) << name;
}

// An empty object decodes to the defaults; writing them gives the same keys as the complete
// form, each null (or an empty list, or the few values that have a default).
void RoundTripTest::nullsAndMissingKeysWriteNulls()
{
    QFETCH(QString, record);
    const Json fixture = canonicalRecords().at(record.toStdString());
    const Json written = decodeAndWrite(record, Json::object());
    QCOMPARE(written.size(), fixture.size());
    auto expected = fixture.begin();
    for (auto it = written.begin(); it != written.end(); ++it, ++expected) {
        QCOMPARE(QString::fromStdString(it.key()), QString::fromStdString(expected.key()));
        if (it->is_array()) {
            QVERIFY2(it->empty(), it.key().c_str());
        } else if (!it->is_null()) {
            // The defaults: a title needs a subscription unless told otherwise; some texts are
            // empty rather than absent.
            const QString key = QString::fromStdString(it.key());
            if (key == QLatin1String("is_vip") && record == QLatin1String("PostDetailsModel"))
                QCOMPARE(dumped(*it), QStringLiteral("true"));
            else if (key == QLatin1String("created_at") || key == QLatin1String("expire_licence"))
                QCOMPARE(dumped(*it), QStringLiteral("\"\""));
            else
                QFAIL(qPrintable(key + QStringLiteral(" has a value although the JSON had none")));
        }
    }
    QVERIFY(registry().value(record).stableThroughJson(Json::object()));
    // And a JSON null under every key is the same as the key missing.
    Json allNull = Json::object();
    for (const auto& [key, value] : fixture.items())
        allNull[key] = nullptr;
    QCOMPARE(dumped(decodeAndWrite(record, allNull)), dumped(written));
}

QTEST_GUILESS_MAIN(RoundTripTest)
#include "round_trip_test.moc"
