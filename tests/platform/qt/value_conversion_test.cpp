// SPDX-FileCopyrightText: 2026 The Kavell Accounts developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "platform/qt/value_conversion.h"

#include <limits>

#include <QtCore/QDateTime>
#include <QtCore/QRect>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QVariantHash>
#include <QtCore/QVariantList>

#include <gtest/gtest.h>
#include <kavellaccounts/KavellStore.h>

#include "tests/support/log_capture.h"

using namespace kavell;

namespace {

const QString kKey = QStringLiteral("key");

/// The object that a value that is accepted becomes.
Ref<CSKavellTypeRef> stored(const QVariant &value)
{
    const auto entry = toStoreEntry(value, kKey);
    EXPECT_TRUE(entry.has_value());
    return entry ? entry->object : nullptr;
}

bool areEqual(const Ref<CSKavellTypeRef> &object, CSKavellTypeRef owned)
{
    const auto expected = adopt(owned);
    return CSKavellEqual(object.get(), expected.get());
}

/// What comes back of a value that was stored.
QVariant roundTrip(const QVariant &value)
{
    return toVariant(stored(value).get());
}

/// The one line that refusing the value leaves in the log; "(accepted)" when it was not refused.
QString refusalOf(const QVariant &value, const QString &key = kKey)
{
    const test::LogCapture capture;
    if (toStoreEntry(value, key))
        return QStringLiteral("(accepted)");
    EXPECT_EQ(capture.messages().size(), 1);
    return capture.messages().join(u'\n');
}

/// A value in `levels` lists, one in another.
QVariant nested(int levels)
{
    QVariant value = 1;
    for (int level = 0; level < levels; ++level)
        value = QVariantList{value};
    return value;
}

}  // namespace

TEST(ValueConversionTest, TextComesBackToTheLetter)
{
    const QString text = QStringLiteral("Zo\u00eb \U0001F511\ttab\nline");
    EXPECT_TRUE(areEqual(stored(text), CSKavellStringCreateWithUTF8("Zo\xC3\xAB \xF0\x9F\x94\x91\ttab\nline")));
    EXPECT_EQ(roundTrip(text).metaType().id(), QMetaType::QString);
    EXPECT_EQ(roundTrip(text).toString(), text);
}

TEST(ValueConversionTest, EmptyTextIsNotNullText)
{
    const QVariant empty = roundTrip(QStringLiteral(""));
    EXPECT_TRUE(empty.isValid());
    EXPECT_FALSE(empty.toString().isNull());
    EXPECT_TRUE(empty.toString().isEmpty());
    EXPECT_TRUE(toQString(nullptr).isNull());
    EXPECT_FALSE(toStoreString(QString()));
    EXPECT_TRUE(toStoreString(QStringLiteral("")));
}

TEST(ValueConversionTest, NothingIsStoredAsNone)
{
    EXPECT_FALSE(stored(QVariant()));
    EXPECT_FALSE(stored(QString()));
    EXPECT_FALSE(toVariant(nullptr).isValid());
}

TEST(ValueConversionTest, WholeNumbersOfEveryWidthBecomeIntegers)
{
    EXPECT_TRUE(areEqual(stored(QVariant::fromValue<short>(-7)), CSKavellNumberCreateWithInt64(-7)));
    EXPECT_TRUE(areEqual(stored(-7), CSKavellNumberCreateWithInt64(-7)));
    EXPECT_TRUE(areEqual(stored(QVariant::fromValue<long>(-7)), CSKavellNumberCreateWithInt64(-7)));
    EXPECT_TRUE(areEqual(stored(QVariant::fromValue<signed char>(-7)), CSKavellNumberCreateWithInt64(-7)));
    EXPECT_TRUE(areEqual(stored(QVariant::fromValue<char>(7)), CSKavellNumberCreateWithInt64(7)));
    EXPECT_TRUE(areEqual(stored(QVariant::fromValue<uchar>(200)), CSKavellNumberCreateWithInt64(200)));
    EXPECT_TRUE(areEqual(stored(QVariant::fromValue<ushort>(60000)), CSKavellNumberCreateWithInt64(60000)));
    EXPECT_TRUE(areEqual(stored(4000000000u), CSKavellNumberCreateWithInt64(4000000000)));
    EXPECT_TRUE(areEqual(stored(QVariant::fromValue<ulong>(7)), CSKavellNumberCreateWithInt64(7)));
    EXPECT_TRUE(areEqual(stored(qulonglong{7}), CSKavellNumberCreateWithInt64(7)));
}

TEST(ValueConversionTest, TheLimitsOfSignedIntegersComeBack)
{
    const auto least = std::numeric_limits<qlonglong>::min(), most = std::numeric_limits<qlonglong>::max();
    EXPECT_EQ(roundTrip(least).metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(roundTrip(least).toLongLong(), least);
    EXPECT_EQ(roundTrip(most).toLongLong(), most);
    EXPECT_EQ(roundTrip(static_cast<qulonglong>(most)).toLongLong(), most);
}

TEST(ValueConversionTest, AnIntegerOfTheStoreAboveTheSignedRangeComesOutUnsigned)
{
    const auto number = adopt(CSKavellNumberCreateWithUInt64(18446744073709551615u));
    EXPECT_EQ(toVariant(number.get()).metaType().id(), QMetaType::ULongLong);
    EXPECT_EQ(toVariant(number.get()).toULongLong(), 18446744073709551615u);
}

TEST(ValueConversionTest, RealsStayRealsEvenWhenWhole)
{
    EXPECT_TRUE(areEqual(stored(1.0), CSKavellNumberCreateWithDouble(1.0)));
    EXPECT_EQ(roundTrip(1.0).metaType().id(), QMetaType::Double);
    EXPECT_EQ(roundTrip(0.1).toDouble(), 0.1);
    EXPECT_EQ(roundTrip(0.5f).toDouble(), 0.5);
}

TEST(ValueConversionTest, BooleansAreNoNumbers)
{
    EXPECT_EQ(stored(true).get(), CSKavellBooleanGetShared(true));
    EXPECT_EQ(stored(false).get(), CSKavellBooleanGetShared(false));
    EXPECT_EQ(roundTrip(true).metaType().id(), QMetaType::Bool);
    EXPECT_TRUE(roundTrip(true).toBool());
    EXPECT_FALSE(roundTrip(false).toBool());
    EXPECT_EQ(roundTrip(1).metaType().id(), QMetaType::LongLong);
}

TEST(ValueConversionTest, DatesKeepTheirMomentInUTC)
{
    const QDateTime moment = QDateTime::fromString(QStringLiteral("2026-02-03T04:05:06+01:00"), Qt::ISODate);
    EXPECT_TRUE(areEqual(stored(moment), CSKavellDateCreate(1770087906)));
    EXPECT_EQ(roundTrip(moment).toDateTime(), moment);
    EXPECT_EQ(roundTrip(moment).toDateTime().timeSpec(), Qt::UTC);
}

TEST(ValueConversionTest, DatesAreCutToTheWholeSecondBefore)
{
    EXPECT_TRUE(areEqual(stored(QDateTime::fromMSecsSinceEpoch(1999, Qt::UTC)), CSKavellDateCreate(1)));
    EXPECT_TRUE(areEqual(stored(QDateTime::fromMSecsSinceEpoch(-1, Qt::UTC)), CSKavellDateCreate(-1)));
    EXPECT_TRUE(areEqual(stored(QDateTime::fromMSecsSinceEpoch(-1000, Qt::UTC)), CSKavellDateCreate(-1)));
}

TEST(ValueConversionTest, DataKeepsEveryByte)
{
    const QByteArray bytes("\0\xFF\x01", 3);
    EXPECT_TRUE(areEqual(stored(bytes), CSKavellDataCreate("\0\xFF\x01", 3)));
    EXPECT_EQ(roundTrip(bytes).metaType().id(), QMetaType::QByteArray);
    EXPECT_EQ(roundTrip(bytes).toByteArray(), bytes);
    EXPECT_TRUE(roundTrip(QByteArray("")).isValid());
}

TEST(ValueConversionTest, ListsKeepTheirOrderAndTypes)
{
    const QVariantList list{QStringLiteral("b"), 1, true, QVariantList{2.5}, QVariantMap{{kKey, 3}}};
    const QVariantList back = roundTrip(list).toList();
    ASSERT_EQ(back.size(), 5);
    EXPECT_EQ(back[0].toString(), QStringLiteral("b"));
    EXPECT_EQ(back[1].metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(back[2].metaType().id(), QMetaType::Bool);
    EXPECT_EQ(back[3].toList().value(0).toDouble(), 2.5);
    EXPECT_EQ(back[4].toMap().value(kKey).toInt(), 3);
}

TEST(ValueConversionTest, ListsOfTextAndOfDictionariesBecomeArrays)
{
    const QVariantList texts = roundTrip(QStringList{QStringLiteral("a"), QStringLiteral("")}).toList();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0].toString(), QStringLiteral("a"));
    EXPECT_FALSE(texts[1].toString().isNull());
    const QVariantList maps = roundTrip(QVariant::fromValue(QList<QVariantMap>{{{kKey, 1}}, {}})).toList();
    ASSERT_EQ(maps.size(), 2);
    EXPECT_EQ(maps[0].toMap().value(kKey).toInt(), 1);
    EXPECT_TRUE(maps[1].isValid());
}

TEST(ValueConversionTest, DictionariesKeepKeysThatHaveAValueOnly)
{
    const QVariantMap map{{QStringLiteral("text"), QStringLiteral("")},
                          {QStringLiteral("null"), QString()},
                          {QStringLiteral("invalid"), QVariant()},
                          {QStringLiteral(""), 1}};
    const QVariantMap back = roundTrip(map).toMap();
    EXPECT_EQ(back.keys(), QStringList({QStringLiteral(""), QStringLiteral("text")}));
    EXPECT_EQ(roundTrip(QVariantHash{{kKey, 2}}).toMap().value(kKey).toInt(), 2);
    EXPECT_EQ(roundTrip(QVariantMap()).metaType().id(), QMetaType::QVariantMap);
    const QVariantMap inner{{QStringLiteral("null"), QString()}, {kKey, 3}};
    EXPECT_EQ(roundTrip(QVariantList{inner}), QVariant(QVariantList{QVariantMap{{kKey, 3}}}));
}

TEST(ValueConversionTest, DictionariesLeaveANullKeyOut)
{
    EXPECT_EQ(roundTrip(QVariantMap{{QString(), 1}, {kKey, 2}}), QVariant(QVariantMap{{kKey, 2}}));
    EXPECT_EQ(roundTrip(QVariantHash{{QString(), 1}}), QVariant(QVariantMap()));
    EXPECT_EQ(CSKavellDictionaryGetCount(toStoreDictionary({{QString(), 1}})->get()), 0u);
}

TEST(ValueConversionTest, AURLBecomesItsAbsoluteText)
{
    const QUrl url(QStringLiteral("https://ada:secret@mail.example.org:8443/a b/\u00eb?q=1#f"));
    EXPECT_EQ(roundTrip(url).metaType().id(), QMetaType::QString);
    EXPECT_EQ(roundTrip(url).toString(), QStringLiteral("https://ada:secret@mail.example.org:8443/a%20b/%C3%AB?q=1#f"));
}

TEST(ValueConversionTest, AURLOfTheStoreComesOutAsURL)
{
    const auto url = adopt(CSKavellURLCreateWithString(makeString("https://example.org/").get()));
    EXPECT_EQ(toVariant(url.get()), QVariant(QUrl(QStringLiteral("https://example.org/"))));
}

TEST(ValueConversionTest, ObjectsWithoutAValueAreLeftOut)
{
    const auto uuid = adopt(CSKavellUUIDCreate());
    const auto list = adopt(CSKavellArrayCreateMutable());
    CSKavellArrayAppendValue(list.get(), uuid.get());
    CSKavellArrayAppendValue(list.get(), makeString("kept").get());
    EXPECT_FALSE(toVariant(uuid.get()).isValid());
    EXPECT_EQ(toVariant(list.get()), QVariant(QVariantList{QStringLiteral("kept")}));
}

TEST(ValueConversionTest, AListThatHoldsItselfComesToAnEnd)
{
    const auto list = adopt(CSKavellArrayCreateMutable());
    CSKavellArrayAppendValue(list.get(), list.get());
    EXPECT_TRUE(toVariant(list.get()).isValid());
    CSKavellArrayRemoveValueAtIndex(list.get(), 0);
}

TEST(ValueConversionTest, RefusesControlCharactersInText)
{
    EXPECT_EQ(refusalOf(QStringLiteral("a\u0001b")),
              QStringLiteral("Refused to store a value for \"key\": QString with control characters"));
    EXPECT_EQ(refusalOf(QString(QChar(u'\0'))),
              QStringLiteral("Refused to store a value for \"key\": QString with control characters"));
}

TEST(ValueConversionTest, RefusesHalfOfACharacter)
{
    EXPECT_EQ(refusalOf(QString(QChar(0xD800))),
              QStringLiteral("Refused to store a value for \"key\": QString with half of a character"));
}

TEST(ValueConversionTest, RefusesRealsThatAreNoFiniteNumber)
{
    EXPECT_EQ(refusalOf(std::numeric_limits<double>::quiet_NaN()),
              QStringLiteral("Refused to store a value for \"key\": double that is no finite number"));
    EXPECT_EQ(refusalOf(-std::numeric_limits<double>::infinity()),
              QStringLiteral("Refused to store a value for \"key\": double that is no finite number"));
    EXPECT_EQ(refusalOf(std::numeric_limits<float>::infinity()),
              QStringLiteral("Refused to store a value for \"key\": float that is no finite number"));
}

TEST(ValueConversionTest, RefusesIntegersAboveTheSignedRange)
{
    EXPECT_EQ(refusalOf(qulonglong{9223372036854775808u}),
              QStringLiteral("Refused to store a value for \"key\": qulonglong too large"));
}

TEST(ValueConversionTest, RefusesDatesThatNoFileKeeps)
{
    EXPECT_EQ(refusalOf(QDateTime::fromSecsSinceEpoch(-1169176448, Qt::UTC)), QStringLiteral("(accepted)"));
    EXPECT_EQ(refusalOf(QDateTime(QDate(1932, 1, 1), QTime(0, 0), Qt::UTC)),
              QStringLiteral("Refused to store a value for \"key\": QDateTime outside the years that are kept"));
    EXPECT_EQ(refusalOf(QDateTime(QDate(2070, 1, 1), QTime(0, 0), Qt::UTC)),
              QStringLiteral("Refused to store a value for \"key\": QDateTime outside the years that are kept"));
    EXPECT_EQ(refusalOf(QDateTime()),
              QStringLiteral("Refused to store a value for \"key\": QDateTime that is empty or not valid"));
}

TEST(ValueConversionTest, RefusesURLsWithoutText)
{
    EXPECT_EQ(refusalOf(QUrl()),
              QStringLiteral("Refused to store a value for \"key\": QUrl that is empty or not valid"));
}

TEST(ValueConversionTest, RefusesOtherTypes)
{
    EXPECT_EQ(refusalOf(QRect()),
              QStringLiteral("Refused to store a value for \"key\": QRect is no type of a property list"));
    EXPECT_EQ(refusalOf(QVariant::fromValue(nullptr)),
              QStringLiteral("Refused to store a value for \"key\": std::nullptr_t is no type of a property list"));
}

TEST(ValueConversionTest, RefusesAtAnyDepth)
{
    const QVariantMap inner{{QStringLiteral("port"), QRect()}};
    EXPECT_EQ(refusalOf(QVariantList{QVariantMap{{QStringLiteral("servers"), inner}}}),
              QStringLiteral("Refused to store a value for \"key\": QRect is no type of a property list"));
    EXPECT_EQ(refusalOf(QVariantMap{{QStringLiteral("a\u0001"), 1}}),
              QStringLiteral("Refused to store a value for \"key\": QString with control characters"));
}

TEST(ValueConversionTest, RefusesListsWithAPlaceThatHoldsNothing)
{
    const QString refusal =
        QStringLiteral("Refused to store a value for \"key\": (null) is no type of a property list");
    EXPECT_EQ(refusalOf(QVariantList{QVariant()}), refusal);
    EXPECT_EQ(refusalOf(QVariantList{1, QString()}), refusal);
    EXPECT_EQ(refusalOf(QStringList{QStringLiteral("a"), QString()}), refusal);
    EXPECT_EQ(refusalOf(QVariantMap{{QStringLiteral("inner"), QVariantList{QString()}}}), refusal);
}

TEST(ValueConversionTest, RefusesWhatIsNestedTooDeeply)
{
    EXPECT_EQ(refusalOf(nested(240)), QStringLiteral("(accepted)"));
    EXPECT_EQ(refusalOf(nested(241)),
              QStringLiteral("Refused to store a value for \"key\": QVariantList nested too deeply"));
    EXPECT_EQ(refusalOf(nested(5000)),
              QStringLiteral("Refused to store a value for \"key\": QVariantList nested too deeply"));
}

TEST(ValueConversionTest, TheDeepestValueThatIsTakenCanBeSaved)
{
    const auto account = adopt(_CSKavellAccountCreate(nullptr, kCSKavellAccountProviderTest, makeString("deep").get()));
    _CSKavellAccountSetServiceAttribute(account.get(), kCSKavellAccountServiceMail, makeString("key").get(),
                                        stored(nested(240)).get());
    _CSKavellAccountCommitChanges(account.get());
    EXPECT_FALSE(_CSKavellAccountHasPendingChanges(account.get()));
}

TEST(ValueConversionTest, RefusesMoreKeysThanAFileMayHave)
{
    QVariantMap map;
    for (int number = 0; number <= 10000; ++number)
        map.insert(QString::number(number), number);
    EXPECT_EQ(refusalOf(map), QStringLiteral("Refused to store a value for \"key\": QVariantMap with too many keys"));
}

TEST(ValueConversionTest, RefusesTextAndDataThatNoFileCouldHold)
{
    EXPECT_EQ(refusalOf(QString((32 << 20) + 1, u'x')),
              QStringLiteral("Refused to store a value for \"key\": QString too long"));
    EXPECT_EQ(refusalOf(QByteArray((32 << 20) + 1, 'x')),
              QStringLiteral("Refused to store a value for \"key\": QByteArray too long"));
}

TEST(ValueConversionTest, RefusesKeysWithControlCharactersInOneLine)
{
    EXPECT_EQ(refusalOf(1, QStringLiteral("a\u0001\nb")),
              QStringLiteral("Refused to store a value for \"a\uFFFD\uFFFDb\": QString with control characters"));
    const test::LogCapture capture;
    EXPECT_FALSE(toStoreKey(QStringLiteral("a\u0001")));
    EXPECT_EQ(capture.messages().size(), 1);
}

TEST(ValueConversionTest, ANullKeyIsNoneAndNotRefused)
{
    const auto key = toStoreKey(QString());
    ASSERT_TRUE(key.has_value());
    EXPECT_FALSE(*key);
    EXPECT_EQ(toStdString(toStoreEntry(1, kKey)->key.get()), "key");
}

TEST(ValueConversionTest, ARefusedDictionaryNamesTheKeyThatIsToBlame)
{
    const test::LogCapture capture;
    EXPECT_FALSE(toStoreDictionary({{QStringLiteral("a"), 1}, {QStringLiteral("b"), QVariantList{QRect()}}}));
    EXPECT_FALSE(toStoreDictionary({{QStringLiteral("c"), QVariantMap{{QStringLiteral("inner"), QRect()}}}}));
    EXPECT_EQ(capture.messages(),
              QStringList({QStringLiteral("Refused to store a value for \"b\": QRect is no type of a property list"),
                           QStringLiteral("Refused to store a value for \"c\": QRect is no type of a property list")}));
}

TEST(ValueConversionTest, ADictionaryKeepsKeysThatHaveAValueOnly)
{
    const auto dictionary =
        toStoreDictionary({{QStringLiteral("a"), 1}, {QStringLiteral("b"), QString()}, {QStringLiteral("c"), {}}});
    ASSERT_TRUE(dictionary.has_value());
    EXPECT_EQ(CSKavellDictionaryGetCount(dictionary->get()), 1u);
    EXPECT_EQ(toVariantMap(dictionary->get()), QVariantMap({{QStringLiteral("a"), 1}}));
    EXPECT_TRUE(toVariantMap(nullptr).isEmpty());
}
