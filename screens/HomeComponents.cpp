/*
 * Connects JSON templates to the home and skin components. RegisterHomeComponents hands the
 * registry two reader functions, which turn a component's JSON fields into image references or
 * animation clips; the other types are registered without a reader. A malformed field is reported
 * through the context's Fail and ends that reader at once, keeping what it had already added.
 */
#include "screens/HomeComponents.h"

#include "engine/anim/Skeleton.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "level/Seams.h"
#include "screens/HomeView.h"
#include "screens/NewSkinView.h"
#include "screens/SkinRenderer.h"
#include "screens/SkinStoreView.h"
#include "windows/UIManager.h"

namespace bt {

namespace {

// "parts": paths of the images a skin texture covers.
void ReadSkinRenderer(SkinRenderer& r, const Json& f, TemplateContext& ctx) {
  auto it = f.find("parts");
  if (it == f.end()) return;
  if (!it->is_array()) return ctx.Fail(ctx.Source() + ": SkinRenderer.parts must be an array of node paths");
  for (const Json& p : *it) {
    if (!p.is_string()) return ctx.Fail(ctx.Source() + ": SkinRenderer.parts holds a non-path " + p.dump());
    std::string path = p.get<std::string>();
    Node* self = r.node();
    // The lookup waits until the build is over, since a path may name a node that does not exist
    // yet. The path is copied into the callback because the loop variable ends with this pass; the
    // renderer and the context are held by reference and must still be alive then.
    ctx.AfterBuild([&r, self, path, &ctx] {
      Node* n = self->Find(path);
      ui::Image* img = n ? n->GetComponent<ui::Image>() : nullptr;
      if (!img) return ctx.Fail(ctx.Source() + ": SkinRenderer.parts: no image at " + path);
      r.parts.emplace_back(img);
    });
  }
}

// "clips": [{ "name", "length", "loop", "tracks": { "bone/path": [[time, degrees], ...] } }]
void ReadSkeleton(Skeleton& s, const Json& f, TemplateContext& ctx) {
  s.rootPath = fields::String(f, "rootPath", s.rootPath);
  s.playOnAwake = fields::String(f, "playOnAwake", "");
  s.speed = fields::Float(f, "speed", 1);
  s.useUnscaledTime = fields::Bool(f, "useUnscaledTime", true);
  auto it = f.find("clips");
  if (it == f.end()) return;
  if (!it->is_array()) return ctx.Fail(ctx.Source() + ": Skeleton.clips must be an array");
  for (const Json& c : *it) {
    SkeletonClip clip;
    clip.name = fields::String(c, "name", "");
    clip.length = fields::Float(c, "length", 1);
    clip.loop = fields::Bool(c, "loop", true);
    // A missing length has already become 1, so this catches only a length given as zero or less.
    if (clip.name.empty() || clip.length <= 0)
      return ctx.Fail(ctx.Source() + ": Skeleton clip needs a name and a positive length: " + c.dump());
    auto tracks = c.find("tracks");
    if (tracks != c.end() && !tracks->is_object())
      return ctx.Fail(ctx.Source() + ": Skeleton clip " + clip.name + ": tracks must map bone paths to keys");
    if (tracks != c.end()) {
      for (auto& [bone, keys] : tracks->items()) {
        SkeletonTrack track{bone, {}};
        if (!keys.is_array()) return ctx.Fail(ctx.Source() + ": Skeleton track " + bone + " must be an array");
        for (const Json& k : keys) {
          if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
            return ctx.Fail(ctx.Source() + ": Skeleton track " + bone + ": a key is [time, degrees], got " + k.dump());
          float t = k[0].get<float>();
          // Equal times pass, earlier ones do not: 0, 0.5, 0.5 is accepted, while 0, 0.5, 0.4
          // fails at the third key.
          if (!track.keys.empty() && t < track.keys.back().time)
            return ctx.Fail(ctx.Source() + ": Skeleton track " + bone + ": key times must not go back");
          track.keys.push_back({t, k[1].get<float>()});
        }
        clip.tracks.push_back(std::move(track));
      }
    }
    // Handed over only once all its tracks have parsed, so a fault never leaves a half-read clip
    // behind; clips before it stay added.
    s.AddClip(std::move(clip));
  }
}

}  // namespace

void RegisterHomeComponents() {
  ComponentRegistry::RegisterType<HomeView>("HomeView");
  ComponentRegistry::RegisterType<SkinStoreView>("SkinStoreView");
  ComponentRegistry::RegisterType<NewSkinView>("NewSkinView");
  ComponentRegistry::RegisterType<SkinRenderer>("SkinRenderer", ReadSkinRenderer);
  ComponentRegistry::RegisterType<Skeleton>("Skeleton", ReadSkeleton);
  // Puts the home window's opener in a shared slot, so the code that runs it need not know
  // HomeView.
  Seams::Get().screens.openHomeView.Set([] { UIManager::OpenWindow<HomeView>(); });
}

}  // namespace bt
