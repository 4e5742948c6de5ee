// MD5 digests against RFC 1321's suite and against QCryptographicHash.
#include "match/Mod_Md5.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The reference digest from Qt's own MD5, as 32 lowercase hex digits. The tests compare strings
// exactly, so Mod_Md5 must give lowercase too.
QString qtMd5(const QByteArray& b) {
    return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex());
}

TEST(Md5Test, RfcSuite) {
    const std::pair<const char*, const char*> suite[] = {
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // The texts are plain ASCII, so their code page 936 bytes are the very bytes the suite hashes.
    for (const auto& [text, digest] : suite)
        EXPECT_EQ(Mod_Md5::MD5String(QString::fromLatin1(text)), QLatin1String(digest)) << text;
    // The empty input: an empty text is no digest, an empty byte array and an empty file are.
    EXPECT_EQ(Mod_Md5::MD5String(QString()), QString());
    EXPECT_EQ(Mod_Md5::MD5ByteArray(0, QByteArray()), QLatin1String("d41d8cd98f00b204e9800998ecf8427e"));
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty"));
    // The unnamed QFile is destroyed at the end of this statement, which closes it and leaves an
    // existing file of 0 bytes.
    QFile(empty).open(QIODevice::WriteOnly);
    EXPECT_EQ(Mod_Md5::FileMD5(empty), QLatin1String("d41d8cd98f00b204e9800998ecf8427e"));
    // A missing file reads as empty.
    EXPECT_EQ(Mod_Md5::FileMD5(dir.filePath(QStringLiteral("none"))),
              QLatin1String("d41d8cd98f00b204e9800998ecf8427e"));
}

TEST(Md5Test, TextIsHashedAsItsCodePage936Bytes) {
    const QString text = QStringLiteral("麻将 Tesmor 比赛");
    const QByteArray gbk = QStringEncoder("GBK").encode(text);
    // Two bytes for each of the four Chinese characters and one for each of the eight others: 4 *
    // 2 + 8 = 16. UTF-8 would give 4 * 3 + 8 = 20, so the two encodings cannot be confused here.
    EXPECT_EQ(gbk.size(), 16);
    EXPECT_EQ(Mod_Md5::MD5String(text), qtMd5(gbk));
    // The expected bytes are written out, so this check does not depend on QStringEncoder.
    EXPECT_EQ(Mod_Md5::MD5String(QStringLiteral("麻")), qtMd5(QByteArray("\xC2\xE9")));
    // Only the first count bytes count.
    EXPECT_EQ(Mod_Md5::MD5ByteArray(3, QByteArray("abcdef")), qtMd5("abc"));
}

TEST(Md5Test, RandomInputsAndEveryPaddingCase) {
    QTemporaryDir dir;
    auto* rng = QRandomGenerator::global();
    // MD5 appends a 0x80 byte and an 8-byte length and pads to 64-byte blocks. 55 bytes just fit
    // one block (55 + 1 + 8 = 64) and 56 need a second; 119 and 120 are the same edge one block
    // later.
    QList<int> sizes{55, 56, 57, 63, 64, 65, 119, 120, 128, 1000, 70000};
    for (int i = 0; i < 40; ++i)
        sizes << static_cast<int>(rng->bounded(300));
    for (int n : sizes) {
        QByteArray bytes(n, '\0');
        for (char& c : bytes)
            c = static_cast<char>(rng->bounded(256));
        EXPECT_EQ(Mod_Md5::MD5ByteArray(n, bytes), qtMd5(bytes)) << n;
        // A length drawn twice gives the same name again; WriteOnly truncates, so the older bytes
        // do not linger.
        const QString path = dir.filePath(QStringLiteral("f%1").arg(n));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing flushes QFile's buffer; FileMD5 opens the path on its own and could otherwise
        // miss the last bytes.
        f.close();
        const QString d = Mod_Md5::FileMD5(path);
        EXPECT_EQ(d, qtMd5(bytes)) << n;
        EXPECT_EQ(d.size(), 32);
    }
    // Random printable texts.
    for (int i = 0; i < 50; ++i) {
        QString s;
        // The length is drawn once, in the loop's initializer, and lies in 1 to 149. It must not
        // be 0, as an empty text gives an empty string and not a digest.
        for (int k = 0, n = static_cast<int>(rng->bounded(1, 150)); k < n; ++k)
            s += QChar(static_cast<char16_t>(rng->bounded(32, 127)));
        // Characters 32 to 126 have the same single byte in Latin-1 and in code page 936.
        EXPECT_EQ(Mod_Md5::MD5String(s), qtMd5(s.toLatin1())) << s.toStdString();
    }
}

} // namespace
