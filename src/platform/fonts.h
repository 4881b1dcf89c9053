#pragma once

#include <QFont>
#include <QStringList>

namespace platform {

// The windows are designed in "MS Sans Serif" and "Arial"; where those are missing, the
// metric-compatible Liberation Sans stands in.
inline const QStringList sans_serif{QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                                    QStringLiteral("Arial")};
inline const QStringList arial{QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};

// A font as the design gives it: character height in pixels, as laid out for 96 pixels per inch.
QFont design_font(const QStringList& families, int pixel_size, bool bold = false);

} // namespace platform
