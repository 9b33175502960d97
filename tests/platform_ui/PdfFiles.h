// Reading back the PDF files that the tests print: the text of a page and the page count and
// size, through poppler's pdftotext and pdfinfo.
#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QStringList>

namespace pdffiles {

inline QString Run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return QStringLiteral("<failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of page n (from 1).
inline QString PageText(const QString& file, int page)
{
    const QString n = QString::number(page);
    return Run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), n, QStringLiteral("-l"), n, file, QStringLiteral("-")});
}

inline int PageCount(const QString& file)
{
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Run(QStringLiteral("pdfinfo"), {file}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Width and height of the first page in points, rounded.
inline QSize PageSize(const QString& file)
{
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)"))
                       .match(Run(QStringLiteral("pdfinfo"), {file}));
    if (!m.hasMatch()) return {};
    return QSize(qRound(m.captured(1).toDouble()), qRound(m.captured(2).toDouble()));
}

// The first line of qpdf's check ("OK" for a sound file, else the first complaint).
inline QString Check(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
    if (!p.waitForFinished(20000)) return QStringLiteral("<failed>");
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    if (p.exitCode() == 0 && out.contains(QStringLiteral("No syntax or stream encoding errors"))) return QStringLiteral("OK");
    return out + QString::fromUtf8(p.readAllStandardError());
}

// Page n (from 1) rendered by pdftoppm at dpi; a null image when that fails.
inline QImage PageImage(const QString& file, int page, int dpi)
{
    const QString n = QString::number(page);
    const QString stem = file + QStringLiteral("-probe");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), n,
                                         QStringLiteral("-l"), n, QStringLiteral("-singlefile"), file, stem});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QImage();
    QImage image(stem + QStringLiteral(".png"));
    QFile::remove(stem + QStringLiteral(".png"));
    return image;
}

// The names in a folder (to see that no partial file stayed behind).
inline QStringList Names(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

}  // namespace pdffiles
