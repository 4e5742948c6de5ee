// Reading time of crafted start-up files: "jadetask.xml" nested 100 000 deep, one with 32 767 levels
// among 100 000 other elements, a "chat.ini" of 200 000 keys read for the quick phrases, and the match
// configurations a server can send (32 767 goods in reverse order, 200 000 nested elements, the longest
// list the cap lets through, beside what its XML reader alone takes on it). Then hostile texts under the
// match configuration's cap, each read as the match configuration and as "jadetask.xml": an undeclared prefix
// before 87 000 unclosed elements, entities that expand a hundredfold, a declared default attribute copied
// onto 30 000 elements, one element with 35 000 attributes, 16 000 default attributes declared for an element
// that never occurs (alone, and before 30 000 elements; and a "jadetask.xml" of them at its cap). Prints
// milliseconds for each. The loader's time and peak memory on the longest list are printed beside those on a
// configuration at the cap that names one long goods name in every piece of its fee and prize texts.
#include "chat/SideWindows.h"
#include "match/Mod_Match.h"
#include "platform/ProgramFolder.h"
#include "rewards/Mod_Jadetask.h"

#include <QApplication>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <string>

// Every allocation of the program, Qt's included, goes through these, so the bench can tell the heap's peak.
extern "C" {
void* __libc_malloc(size_t n);
void* __libc_calloc(size_t n, size_t size);
void* __libc_realloc(void* p, size_t n);
void* __libc_memalign(size_t alignment, size_t n);
void __libc_free(void* p);
}

namespace {
// Counts the block p (may be null) and gives it back.
void* heapAdded(void* p);
extern std::atomic<long long> g_heapInUse;
} // namespace

extern "C" void* malloc(size_t n) {
    return heapAdded(__libc_malloc(n));
}
extern "C" void* calloc(size_t n, size_t size) {
    return heapAdded(__libc_calloc(n, size));
}
extern "C" void* realloc(void* old, size_t n) {
    const long long before = old ? static_cast<long long>(malloc_usable_size(old)) : 0;
    void* p = __libc_realloc(old, n);
    if (p || n == 0) {
        g_heapInUse -= before;
        heapAdded(p);
    }
    return p;
}
extern "C" void* memalign(size_t alignment, size_t n) {
    return heapAdded(__libc_memalign(alignment, n));
}
extern "C" void* aligned_alloc(size_t alignment, size_t n) {
    return memalign(alignment, n);
}
extern "C" int posix_memalign(void** out, size_t alignment, size_t n) {
    void* p = memalign(alignment, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
extern "C" void free(void* p) {
    if (p) g_heapInUse -= static_cast<long long>(malloc_usable_size(p));
    __libc_free(p);
}

namespace {

void write(const QString& path, const QByteArray& text) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(text);
}

double timeMs(const std::function<void()>& fn) {
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

std::atomic<long long> g_heapInUse{0};
std::atomic<long long> g_heapPeak{0};

void* heapAdded(void* p) {
    if (!p) return p;
    const long long now = g_heapInUse += static_cast<long long>(malloc_usable_size(p));
    long long peak = g_heapPeak.load();
    while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now)) {
    }
    return p;
}

// The most heap that fn held at once beyond what was held before it, in kB. The resident set's high-water
// mark is no measure: the kernel updates it lazily, and misses a large block freed before it looks.
long peakKb(const std::function<void()>& fn) {
    const long long base = g_heapInUse.load();
    g_heapPeak = base;
    fn();
    return static_cast<long>((g_heapPeak.load() - base) / 1024);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    ProgramFolder::SetOverride(home.path());
    const QString jade = home.filePath(QStringLiteral("jadetask.xml"));

    QByteArray deep = "<jade><rank n=\"1\">";
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    for (int i = 0; i < 100000; ++i)
        deep += "</a>";
    deep += "</rank></jade>";
    write(jade, deep);
    std::printf("jadetask.xml, 100000 nested elements: %.1f ms\n",
                timeMs([] { Mod_Jadetask::ReadJadeTaskXml(); }));

    QByteArray wide = "<jade><rank n=\"32767\">";
    for (int i = 0; i < 100000; ++i)
        wide += "<x/>";
    wide += "</rank><task n=\"32767\"/></jade>";
    write(jade, wide);
    std::printf("jadetask.xml, 32767 levels among 100000 elements: %.1f ms\n",
                timeMs([] { Mod_Jadetask::ReadJadeTaskXml(); }));

    QByteArray chat = "[Phrase1]\r\nnum=1000\r\n";
    for (int k = 1; k <= 1000; ++k)
        chat += QByteArray::number(k) + "=phrase\r\n";
    for (int k = 0; k < 200000; ++k)
        chat += "filler" + QByteArray::number(k) + "=x\r\n";
    chat += "[Phrase2]\r\nnum=1000\r\n";
    write(home.filePath(QStringLiteral("chat.ini")), chat);
    std::printf("chat.ini, 200000 keys, first quick phrase: %.1f ms\n", timeMs([] { huifu::instance(); }));

    const QString cfg = home.filePath(QStringLiteral("cfg.xml"));
    auto goods = [](int n) {
        QByteArray x = "<config><item n=\"" + QByteArray::number(n) + "\">";
        for (int i = n; i >= 1; --i)
            x +=
                "<g" + QByteArray::number(i) + " id=\"" + QByteArray::number(i) + "\" na=\"x\" price=\"1\"/>";
        return x + "</item><matchinfo n=\"1\"><m1 id=\"1\" mtype=\"2\" ex=\"g:1\" ut=\"1\" utl=\"1\" " +
               "pz=\"1;g:1\"/></matchinfo></config>";
    };
    const struct {
        const char* what;
        QByteArray text;
    } configs[] = {
        {"32767 goods in reverse order", goods(32767)},
        {"200000 nested elements",
         "<config>" + QByteArray("<a>").repeated(200000) + QByteArray("</a>").repeated(200000) + "</config>"},
    };
    for (const auto& c : configs) {
        write(cfg, c.text);
        bool loaded = false;
        const double ms = timeMs([&] { loaded = Mod_Match::LoadMatchFile(cfg); });
        std::printf("match configuration, %s (%lld bytes): %s in %.1f ms\n", c.what,
                    static_cast<long long>(c.text.size()), loaded ? "loaded" : "refused", ms);
    }

    // The longest list within the cap against its XML reader alone on the same text: the document built
    // and every element's attributes read. Best of five of each, so a busy machine shows less.
    {
        const QByteArray text = goods(6000);
        write(cfg, text);
        bool loaded = false;
        double loader = 1e9, reader = 1e9;
        qsizetype read = 0;
        for (int k = 0; k < 5; ++k) {
            loader = std::min(loader, timeMs([&] { loaded = Mod_Match::LoadMatchFile(cfg); }));
            reader = std::min(reader, timeMs([&] {
                                  QFile f(cfg);
                                  if (!f.open(QIODevice::ReadOnly)) return;
                                  QDomDocument doc;
                                  if (!doc.setContent(f.readAll())) return;
                                  for (QDomElement list = doc.documentElement().firstChildElement();
                                       !list.isNull(); list = list.nextSiblingElement()) {
                                      read += list.attribute(QStringLiteral("n")).size();
                                      for (QDomElement e = list.firstChildElement(); !e.isNull();
                                           e = e.nextSiblingElement()) {
                                          const QDomNamedNodeMap attributes = e.attributes();
                                          for (int a = 0; a < attributes.count(); ++a)
                                              read += attributes.item(a).nodeValue().size();
                                      }
                                  }
                              }));
        }
        std::printf(
            "match configuration, 6000 goods in reverse order (%lld bytes): %s in %.1f ms, its XML reader "
            "alone %.1f ms (%.1f times)\n",
            static_cast<long long>(text.size()), loaded && read > 0 ? "loaded" : "refused", loader, reader,
            loader / reader);
    }

    // One goods of a 128000-character name, a fee of 16000 pieces and a prize line of 15000 rewards that
    // name it, at the cap: written out each time, the texts would take 3.9 G characters.
    {
        const QByteArray name(128000, 'n');
        const QByteArray longName = "<config><item n=\"1\"><g1 id=\"9\" na=\"" + name +
                                    "\" un=\"\" price=\"1\"/></item>" +
                                    "<matchinfo n=\"1\"><m1 id=\"1\" mtype=\"2\" ut=\"1\" utl=\"1\" ex=\"" +
                                    QByteArray("9:1;").repeated(16000) + "\" pz=\"1;" +
                                    QByteArray("9:1;").repeated(15000) + "\"/></matchinfo></config>";
        const struct {
            const char* what;
            QByteArray text;
        } cases[] = {{"6000 goods in reverse order", goods(6000)},
                     {"one long goods name in every fee and prize piece", longName}};
        for (const auto& c : cases) {
            write(cfg, c.text);
            bool loaded = false;
            double ms = 1e9;
            for (int k = 0; k < 5; ++k)
                ms = std::min(ms, timeMs([&] { loaded = Mod_Match::LoadMatchFile(cfg); }));
            // From an empty module, so the tables of the last load are not counted as freed.
            Mod_Match::initMatchData();
            const long kb = peakKb([&] { Mod_Match::LoadMatchFile(cfg); });
            std::printf("match configuration, %s (%lld bytes): %s in %.1f ms, peak %s\n", c.what,
                        static_cast<long long>(c.text.size()), loaded ? "loaded" : "refused", ms,
                        kb < 0 ? "unknown" : (std::to_string(kb) + " kB").c_str());
        }
    }

    QByteArray manyAttributes = "<config><matchinfo n=\"1\"><m1 id=\"1\" mtype=\"1\" ut=\"1\" utl=\"1\"";
    for (int i = 0; manyAttributes.size() < 250000; ++i)
        manyAttributes += " a" + QByteArray::number(i, 36) + "=\"\"";
    manyAttributes += "/></matchinfo></config>";
    // Default attributes of an element that never occurs, declared in the document type.
    auto declared = [](int n) {
        QByteArray x = "<!DOCTYPE c [<!ATTLIST z";
        for (int i = 0; i < n; ++i)
            x += " a" + QByteArray::number(i, 36) + " CDATA \"\"";
        return x + ">]>";
    };
    const struct {
        const char* what;
        QByteArray text;
    } hostile[] = {
        {"undeclared prefix, 87000 unclosed elements", "<match><x:a/>" + QByteArray("<a>").repeated(87000)},
        {"4000-character entity, 60000 references", "<!DOCTYPE c [<!ENTITY e \"" + QByteArray(4000, 'x') +
                                                        "\">]><c a=\"" + QByteArray("&e;").repeated(60000) +
                                                        "\"/>"},
        {"100000-character default attribute on 30000 elements",
         "<!DOCTYPE c [<!ATTLIST a d CDATA \"" + QByteArray(100000, 'x') + "\">]><c>" +
             QByteArray("<a/>").repeated(30000) + "</c>"},
        {"35000 attributes on one element", manyAttributes},
        {"16000 attribute declarations", declared(16000) + "<c/>"},
        {"8000 attribute declarations, 30000 elements",
         declared(8000) + "<c>" + QByteArray("<a/>").repeated(30000) + "</c>"},
    };
    for (const auto& h : hostile) {
        write(cfg, h.text);
        bool loaded = false;
        double ms = timeMs([&] { loaded = Mod_Match::LoadMatchFile(cfg); });
        std::printf("match configuration, %s (%lld bytes): %s in %.1f ms\n", h.what,
                    static_cast<long long>(h.text.size()), loaded ? "loaded" : "refused", ms);
        write(jade, h.text);
        ms = timeMs([&] { loaded = Mod_Jadetask::ReadJadeTaskXml(); });
        std::printf("jadetask.xml, %s: %s in %.1f ms\n", h.what, loaded ? "loaded" : "refused", ms);
    }
    // The largest "jadetask.xml": 8800 declarations, then empty elements up to its cap.
    QByteArray declaredJade = declared(8800) + "<jade>";
    declaredJade += QByteArray("<a/>").repeated((1000000 - declaredJade.size()) / 4) + "</jade>";
    write(jade, declaredJade);
    bool loaded = false;
    const double ms = timeMs([&] { loaded = Mod_Jadetask::ReadJadeTaskXml(); });
    std::printf("jadetask.xml, 8800 attribute declarations, then elements (%lld bytes): %s in %.1f ms\n",
                static_cast<long long>(declaredJade.size()), loaded ? "loaded" : "refused", ms);
    return 0;
}
