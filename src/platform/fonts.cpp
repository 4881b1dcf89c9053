#include "platform/fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <initializer_list>

namespace platform {

namespace {

// A family that is not installed costs a fontconfig search at every font load, so a face
// names only its installed families, looked up once. With none installed, Qt's own
// substitutes stand in.
QStringList installed(std::initializer_list<QString> families)
{
    const QStringList all = QFontDatabase::families();
    QStringList present;
    for (const QString& family : families)
        if (all.contains(family, Qt::CaseInsensitive))
            present.append(family);
    return present.isEmpty() ? QStringList(families) : present;
}

const QStringList& families(Face face)
{
    if (face == arial) {
        static const QStringList arial_families = installed({"Arial", "Liberation Sans"});
        return arial_families;
    }
    static const QStringList sans_serif_families = installed({"MS Sans Serif", "Liberation Sans", "Arial"});
    return sans_serif_families;
}

} // namespace

QFont design_font(Face face, int pixel_size, bool bold)
{
    QFont font;
    font.setFamilies(families(face));
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    return font;
}

} // namespace platform
