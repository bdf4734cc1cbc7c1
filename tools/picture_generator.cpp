// Draws every picture and icon the program ships: the banner, the emblem, the caption strips, the
// Windows icon file and the Linux theme icons. The outputs are checked in; run this after changing
// a design. Usage: picture_generator [app folder] (default "app", i.e. run from the repository).

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QSaveFile>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// Chosen against the windows' light pink (#FCEBF5).
const QColor kPlum(0x7a, 0x2a, 0x6c);
const QColor kIndigo(0x35, 0x2b, 0x78);
const QColor kInk(0x3a, 0x1c, 0x44);
const QColor kMutedInk(0x6d, 0x3d, 0x66);
const QColor kGold(0xff, 0xc9, 0x4d);

QImage blank(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QFont dejaVu(int pixelSize, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// The emblem: a rounded square holding a 3x3 matrix whose diagonal (the ones of a correlation
// matrix) is lit. Laid out in whole pixels for every size so the cells stay sharp when small.
QImage emblem(int w, int h) {
    QImage image = blank(w, h);
    const int side = std::min(w, h);
    const int margin = side >= 64 ? side / 34 : 0;
    int square = side - 2 * margin;

    // The grid nearest 62% of the square, its gaps a quarter of a cell. A grid that cannot sit
    // centred in whole pixels takes a square one pixel smaller rather than a lopsided margin.
    int cell = 1;
    int gap = 1;
    double bestScore = 1e9;
    for (int c = 1; 3 * c < square; ++c) {
        const int g = std::max(1, (c + 2) / 4);
        const int grid = 3 * c + 2 * g;
        const double score =
            std::abs(grid - 0.62 * square) + ((square - grid) % 2 != 0 ? 0.6 : 0.0);
        if (score < bestScore) {
            bestScore = score;
            cell = c;
            gap = g;
        }
    }
    const int grid = 3 * cell + 2 * gap;
    square -= (square - grid) % 2;
    const int left = (w - square) / 2;
    const int top = (h - square) / 2;
    const int gridLeft = left + (square - grid) / 2;
    const int gridTop = top + (square - grid) / 2;

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QLinearGradient fill(left, top, left + square, top + square);
    fill.setColorAt(0, kPlum);
    fill.setColorAt(1, kIndigo);
    p.setBrush(fill);
    const qreal radius = square * 0.22;
    p.drawRoundedRect(QRectF(left, top, square, square), radius, radius);

    const qreal cellRadius = cell >= 10 ? cell * 0.18 : 0.0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRectF r(gridLeft + col * (cell + gap), gridTop + row * (cell + gap), cell, cell);
            p.setBrush(row == col ? kGold : QColor(255, 255, 255, 95));
            p.drawRoundedRect(r, cellRadius, cellRadius);
        }
    }
    return image;
}

// Text drawn upright in a (length x thickness) strip, then turned a quarter in whole pixels so
// the glyphs keep their hinting.
QImage caption(const QString& text, int length, int thickness, int pixelSize, int turn) {
    QImage strip = blank(length, thickness);
    {
        QPainter p(&strip);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(dejaVu(pixelSize));
        p.setPen(kInk);
        // Centre on the letters' ink, not on the font's line box, which is off-centre.
        const QFontMetricsF metrics(p.font());
        const QRectF ink = metrics.tightBoundingRect(text);
        const qreal x = std::round((length - ink.width()) / 2 - ink.left());
        const qreal y = std::round((thickness - ink.height()) / 2 - ink.top());
        p.drawText(QPointF(x, y), text);
    }
    if (turn == 0) {
        return strip;
    }
    return strip.transformed(QTransform().rotate(turn));
}

QImage banner() {
    QImage image = blank(346, 69);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QString title = QStringLiteral("Zenthra");
    const QString subtitle = QStringLiteral("correlation \u21c4 covariance");
    QFont titleFont = dejaVu(42, true);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    QFont subFont = dejaVu(12);
    subFont.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    const QRectF titleInk = QFontMetricsF(titleFont).tightBoundingRect(title);
    const QRectF subInk = QFontMetricsF(subFont).tightBoundingRect(subtitle);

    const qreal gapBelowTitle = 7;
    const qreal blockTop =
        std::round((69 - titleInk.height() - gapBelowTitle - subInk.height()) / 2);
    const qreal titleX = std::round((346 - titleInk.width()) / 2 - titleInk.left());
    const qreal titleY = blockTop - titleInk.top();
    const qreal subX = std::round((346 - subInk.width()) / 2 - subInk.left());
    const qreal subY = std::round(blockTop + titleInk.height() + gapBelowTitle - subInk.top());

    QLinearGradient ink(titleX, 0, titleX + titleInk.width(), 0);
    ink.setColorAt(0, kPlum);
    ink.setColorAt(1, kIndigo);
    p.setFont(titleFont);
    p.setPen(QPen(QBrush(ink), 1));
    p.drawText(QPointF(titleX, titleY), title);
    p.setFont(subFont);
    p.setPen(kMutedInk);
    p.drawText(QPointF(subX, subY), subtitle);
    return image;
}

// --- Windows icon file -------------------------------------------------------------------------

void put16(QByteArray& out, unsigned v) {
    out.append(static_cast<char>(v & 0xffU));
    out.append(static_cast<char>((v >> 8) & 0xffU));
}

void put32(QByteArray& out, unsigned v) {
    put16(out, v & 0xffffU);
    put16(out, v >> 16);
}

unsigned u(int v) {
    return static_cast<unsigned>(v);
}

QByteArray bitmapHeader(int w, int h, int bits) {
    QByteArray out;
    put32(out, 40);
    put32(out, u(w));
    put32(out, u(2 * h)); // colour rows and mask rows together
    put16(out, 1);
    put16(out, u(bits));
    put32(out, 0); // uncompressed
    const int maskRow = (w + 31) / 32 * 4;
    put32(out, u(w * h * bits / 8 + maskRow * h));
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    return out;
}

// The AND mask, bottom row first: a set bit lets the screen show through.
QByteArray andMask(const QImage& image, int alphaBelow) {
    const int rowBytes = (image.width() + 31) / 32 * 4;
    QByteArray out(rowBytes * image.height(), '\0');
    for (int y = 0; y < image.height(); ++y) {
        const auto row = static_cast<qsizetype>(image.height() - 1 - y) * rowBytes;
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) < alphaBelow) {
                out[row + x / 8] = static_cast<char>(out[row + x / 8] | (0x80 >> (x % 8)));
            }
        }
    }
    return out;
}

QByteArray trueColourIcon(const QImage& premultiplied) {
    const QImage image = premultiplied.convertToFormat(QImage::Format_ARGB32);
    QByteArray out = bitmapHeader(image.width(), image.height(), 32);
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            out.append(static_cast<char>(qBlue(c)));
            out.append(static_cast<char>(qGreen(c)));
            out.append(static_cast<char>(qRed(c)));
            out.append(static_cast<char>(qAlpha(c)));
        }
    }
    // Systems that read the alpha ignore the mask; the rest should drop only empty pixels.
    return out + andMask(image, 1);
}

// Median cut: split the most spread box of colours at its median until there are `count` boxes.
std::vector<QRgb> medianCut(std::vector<QRgb> pixels, std::size_t count) {
    std::vector<std::vector<QRgb>> boxes{std::move(pixels)};
    auto channel = [](QRgb c, int k) { return k == 0 ? qRed(c) : k == 1 ? qGreen(c) : qBlue(c); };
    auto spread = [&](const std::vector<QRgb>& box, int k) {
        const auto [lo, hi] = std::minmax_element(
            box.begin(), box.end(), [&](QRgb a, QRgb b) { return channel(a, k) < channel(b, k); });
        return channel(*hi, k) - channel(*lo, k);
    };
    while (boxes.size() < count) {
        std::size_t best = 0;
        int bestK = 0;
        int bestSpread = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (int k = 0; k < 3; ++k) {
                if (const int s = spread(boxes[i], k); s > bestSpread) {
                    best = i;
                    bestK = k;
                    bestSpread = s;
                }
            }
        }
        if (bestSpread == 0) {
            break;
        }
        std::vector<QRgb>& box = boxes[best];
        std::sort(box.begin(), box.end(), [&](QRgb a, QRgb b) {
            return channel(a, bestK) != channel(b, bestK) ? channel(a, bestK) < channel(b, bestK)
                                                          : a < b;
        });
        const auto half = static_cast<std::ptrdiff_t>(box.size() / 2);
        std::vector<QRgb> upper(box.begin() + half, box.end());
        box.erase(box.begin() + half, box.end());
        boxes.push_back(std::move(upper));
    }
    std::vector<QRgb> palette;
    for (const auto& box : boxes) {
        long r = 0, g = 0, b = 0;
        for (const QRgb c : box) {
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
        }
        const auto n = static_cast<long>(box.size());
        palette.push_back(qRgb(static_cast<int>((r + n / 2) / n), static_cast<int>((g + n / 2) / n),
                               static_cast<int>((b + n / 2) / n)));
    }
    return palette;
}

// 256 colours and a one-bit mask: pixels at least half covered become solid, their soft edge
// blended over white, the usual backdrop of the places that still use these images.
QByteArray paletteIcon(const QImage& premultiplied) {
    const QImage image = premultiplied.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    std::vector<QRgb> solid(static_cast<std::size_t>(w * h), 0);
    std::map<QRgb, int> seen;
    std::vector<QRgb> used;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y);
            const int a = qAlpha(c);
            if (a < 128) {
                continue;
            }
            auto over = [a](int v) { return (v * a + 255 * (255 - a) + 127) / 255; };
            const QRgb s = qRgb(over(qRed(c)), over(qGreen(c)), over(qBlue(c)));
            solid[static_cast<std::size_t>(y * w + x)] = s;
            used.push_back(s);
            seen.emplace(s, 0);
        }
    }
    // Entry 0 is black for the masked pixels, so drawing them leaves the screen as it was.
    std::vector<QRgb> palette{qRgb(0, 0, 0)};
    if (seen.size() <= 255) {
        for (const auto& entry : seen) {
            palette.push_back(entry.first);
        }
    } else {
        const std::vector<QRgb> cut = medianCut(used, 255);
        palette.insert(palette.end(), cut.begin(), cut.end());
    }
    auto nearest = [&](QRgb c) {
        std::size_t best = 1;
        int bestDistance = 1 << 30;
        for (std::size_t i = 1; i < palette.size(); ++i) {
            const int dr = qRed(c) - qRed(palette[i]);
            const int dg = qGreen(c) - qGreen(palette[i]);
            const int db = qBlue(c) - qBlue(palette[i]);
            if (const int d = dr * dr + dg * dg + db * db; d < bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
        return static_cast<char>(best);
    };

    QByteArray out = bitmapHeader(w, h, 8);
    for (std::size_t i = 0; i < 256; ++i) {
        const QRgb c = i < palette.size() ? palette[i] : 0;
        out.append(static_cast<char>(qBlue(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qRed(c)));
        out.append('\0');
    }
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const bool masked = qAlpha(image.pixel(x, y)) < 128;
            out.append(masked ? '\0' : nearest(solid[static_cast<std::size_t>(y * w + x)]));
        }
    }
    return out + andMask(image, 128);
}

QByteArray iconFile() {
    struct Entry {
        int size;
        int bits;
    };
    // Old 256-colour images first, then the ones with alpha, as Windows has always listed them.
    const Entry entries[] = {{48, 8}, {32, 8}, {16, 8}, {256, 32}, {48, 32}, {32, 32}, {16, 32}};
    std::vector<QByteArray> images;
    for (const Entry& e : entries) {
        const QImage drawn = emblem(e.size, e.size);
        images.push_back(e.bits == 8 ? paletteIcon(drawn) : trueColourIcon(drawn));
    }
    QByteArray out;
    put16(out, 0);
    put16(out, 1); // an icon, not a cursor
    put16(out, static_cast<unsigned>(images.size()));
    unsigned offset = 6 + 16 * static_cast<unsigned>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        out.append(static_cast<char>(entries[i].size & 0xff)); // 0 stands for 256
        out.append(static_cast<char>(entries[i].size & 0xff));
        out.append('\0'); // 0 colours means 256 or more
        out.append('\0');
        put16(out, 1);
        put16(out, u(entries[i].bits));
        put32(out, static_cast<unsigned>(images[i].size()));
        put32(out, offset);
        offset += static_cast<unsigned>(images[i].size());
    }
    for (const QByteArray& image : images) {
        out += image;
    }
    return out;
}

// --- Output ------------------------------------------------------------------------------------

bool allWritten = true;

void save(const QImage& image, const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    if (!image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        allWritten = false;
    }
}

void save(const QByteArray& bytes, const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        allWritten = false;
    }
}

} // namespace

int main(int argc, char** argv) {
    // Fonts need a platform, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("app");

    save(banner(), root + "/pictures/Zenthra270.png");
    save(emblem(102, 101), root + "/pictures/icon75.png");
    save(caption(QStringLiteral("Correlation"), 102, 15, 11, -90), root + "/pictures/corrM.png");
    save(caption(QStringLiteral("Covariance"), 102, 15, 11, 90), root + "/pictures/covM.png");
    save(caption(QStringLiteral("sd"), 28, 15, 11, 0), root + "/pictures/sd.png");
    save(iconFile(), root + "/resources/zenthra.ico");
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        save(emblem(size, size),
             root + QStringLiteral("/icons/hicolor/%1x%1/apps/zenthra.png").arg(size));
    }
    return allWritten ? 0 : 1;
}
