#include "app/windows/ProfileStoreNotice.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "level/Seams.h"
#include "windows/SaveProblemView.h"
#include "windows/UIManager.h"

namespace bt {

bool OpenProfileStore() {
  auto opened = Store::OpenDefault();
  Seam<void()>& notice = Seams::Get().startup.notice;
  if (opened) {
    notice.Clear();
    return true;
  }
  StoreProblem problem = Store::LastOpenProblem();
  std::string path = Store::DefaultPath().string();
  // The log may be off; this line is not, for a player who started us from a terminal.
  std::fprintf(stderr, "brimtide: progress cannot be saved this session (%s is left as it was): %s\n",
               path.c_str(), Log::RenderColorTags(opened.error(), false).c_str());
  notice.Set([problem, path] { UIManager::OpenWindow<SaveProblemView>(problem, path); });
  return false;
}

}  // namespace bt
