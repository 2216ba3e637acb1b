// What the desktop knows about itself for the "deviceinfo" event. Where a
// phone would report a fact the desktop cannot learn (graphics memory, shader
// level) the value is "unknown" rather than a made-up number.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/analytics/LSValue.h"

struct SDL_Renderer;

namespace bt {

class DeviceInfo {
 public:
  /// The text sent where a fact is not known.
  static constexpr const char* kUnknown = "unknown";

  /// Where the graphics facts come from instead of the renderer the game
  /// draws with (RenderDevice); an empty function restores that. A source
  /// that gives no renderer makes them "unknown".
  static void SetRendererSource(std::function<SDL_Renderer*()> source);
  /// "SDL_Renderer" and the renderer's flags: "SDL_Renderer accelerated+vsync+targettexture".
  static std::string ApiName(uint32_t flags);

  /// The eight "deviceinfo" values in order: device model; operating system;
  /// system memory in MB; graphics device name; graphics memory in MB;
  /// graphics API name; supported texture formats; "maxTexture|shaderLevel|processor".
  static std::vector<LSValue> Values();

  /// Supported format values grouped into runs of consecutive values, each
  /// its first value in upper-case hex, then "-" and the run length in hex
  /// when longer than one, runs joined by "|": {1,2,3,5,0x1A} -> "1-3|5|1A".
  static std::string TextureFormatRuns(std::vector<uint32_t> supported);

  /// The product name from the firmware tables, else "unknown".
  static std::string DeviceModel();
  /// Kernel name and release, with the distribution's name when known.
  static std::string OperatingSystem();
  /// MemTotal of /proc/meminfo in MB, else "unknown".
  static std::string SystemMemoryMb();
  /// The processor's model name, else the machine type.
  static std::string ProcessorType();
};

}  // namespace bt
