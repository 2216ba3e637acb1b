/*
 * Teaches the template registry to fill an AudioSource from JSON: the clip is loaded first, simple
 * fields go through a table, and the group name is mapped to its enum value. Problems are reported
 * through the template context.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/resources/FieldTable.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Template.h"

namespace bt {

void RegisterAudioComponents() {
  ComponentRegistry::RegisterType<AudioSource>("AudioSource", [](AudioSource& a, const Json& f, TemplateContext& ctx) {
    if (std::string path = fields::String(f, "clip"); !path.empty()) {
      auto clip = AudioClip::Load(path);
      // A clip that fails to load ends the reading, so the fields after it keep their defaults. An
      // empty clip name is no error.
      if (!clip) {
        ctx.Fail(ctx.Source() + ": " + clip.error());
        return;
      }
      a.clip = *clip;
    }
    // Built once, when the first source gets this far, and shared by later ones.
    static const FieldTable<AudioSource> kFields = FieldTable<AudioSource>("AudioSource")
                                                       .Field("loop", &AudioSource::loop)
                                                       .Field("volume", &AudioSource::volume)
                                                       .Field("mute", &AudioSource::mute)
                                                       .Field("playOnAwake", &AudioSource::playOnAwake);
    kFields.Read(a, f, ctx);
    std::string group = fields::String(f, "group", "effects");
    if (group == "music") a.group = AudioGroup::Music;
    else if (group == "effects") a.group = AudioGroup::Effects;
    else ctx.Fail(ctx.Source() + ": AudioSource \"group\" must be \"effects\" or \"music\", not \"" + group + "\"");
  });
}

}  // namespace bt
