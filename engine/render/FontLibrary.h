// The one font of the game: a face that covers Chinese, found through
// fontconfig ("sans-serif:lang=zh-cn", WenQuanYi Micro Hei on Debian) and
// checked with a sample glyph before use. $BRIMTIDE_FONT names a font file
// that wins over the search. Opened once per pixel size.
#pragma once

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace bt {

class FontLibrary {
 public:
  /// The font at a pixel size (clamped to 4..512), or null when no font
  /// could be found at all (logged once).
  static TTF_Font* Get(int pixelSize);
  /// The file in use ("" before the first use or when none was found).
  static const std::string& FontFile();
  /// True when the font in use holds Chinese glyphs.
  static bool CoversChinese();
  /// Uses this font file from now on (fonts already opened are closed).
  static bool UseFile(const std::string& file, int faceIndex = 0);
};

}  // namespace bt
