/*
 * Translates schemes made of files into database records and back. On the way in, numeric codes
 * become words in the meta values and file kinds become MIME types; the way back reads the same
 * words and types, so both directions must be changed together. Building a record also needs the
 * repository, for the GUID and the tags, and a snapshot taker for the picture, whereas the way
 * back works from the record alone.
 */
#include "skins/SchemeAdapter.h"

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/predicate.hpp>

#include <ctime>

#include "skins/SchemeDiskMapper.h"
#include "skins/SkinRepository.h"

namespace {

const char* const kQbsType = "application/x-qbs";
const char* const kQbbType = "application/x-qbb";

// The result includes the dot and is lower-cased, so "A.GIF" gives ".gif".
std::string LowerExtension(const std::string& name) {
    const std::string::size_type dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : boost::algorithm::to_lower_copy(name.substr(dot));
}

std::string ImageType(const std::string& name) {
    const std::string extension = LowerExtension(name);
    if (extension == ".gif")
        return "image/gif";
    if (extension == ".png")
        return "image/png";
    if (extension == ".jpg" || extension == ".jpeg")
        return "image/jpeg";
    // This type does not begin with "image/", so ToSchemeComponent turns such a file into kind
    // Other and ToScheme leaves it out.
    return "application/x-unknown";
}

const char* TypeText(int type) {
    return type == 1 ? "dropdown" : type == 2 ? "tree" : "unknown";
}

const char* OrientationText(int orientation) {
    return orientation == 1 ? "horizontal" : orientation == 2 ? "vertical" : "none";
}

// The number of the first text the meta value equals ignoring case; the
// fallback when the key is missing or matches none.
int MetaNumber(const Skin::Meta& meta, const std::string& key,
               std::initializer_list<std::pair<const char*, int>> texts, int fallback) {
    // A value that is present but matches no text counts the same as a missing key.
    const auto found = meta.find(key);
    if (found == meta.end())
        return fallback;
    for (const auto& text : texts)
        if (boost::algorithm::iequals(found->second, text.first))
            return text.second;
    return fallback;
}

}  // namespace

SchemeAdapter::SchemeAdapter(SkinRepository* repository, SchemeDiskMapper* mapper)
    : repository_(repository), mapper_(mapper) {}

SchemeAdapter::~SchemeAdapter() = default;

Skin SchemeAdapter::ToSkin(const Scheme& scheme) {
    // The taker is kept for later calls. If creating it throws, the pointer stays empty and the
    // next call tries again.
    if (!taker_)
        taker_ = SchemeSnapshotTaker::Create(*mapper_);

    Skin skin;
    // The lookup goes by the scheme's file name, not by its display name; an empty answer means
    // that the scheme is not known and gets a new GUID.
    skin.guid = repository_->FindGuidForScheme(scheme.qbs.name);
    if (skin.guid.empty())
        skin.CreateGuid();
    skin.name = scheme.name;

    skin.components.push_back(ToSkinComponent(scheme.qbs));
    // The style decides, not the content: a simple scheme stores its scheme file only, even if
    // bitmap parts are filled in.
    if (scheme.style == 1) {
        skin.components.push_back(ToSkinComponent(scheme.qbb));
        for (const SchemeComponent& image : scheme.images)
            skin.components.push_back(ToSkinComponent(image));
    }

    skin.meta["Type"] = TypeText(scheme.type);
    // Any other style leaves the key out, and ToScheme then reads the record as simple.
    if (scheme.style == 0 || scheme.style == 1)
        skin.meta["Style"] = scheme.style == 0 ? "simple" : "bitmap";
    skin.meta["Orientation"] = OrientationText(scheme.orientation);

    skin.tags = repository_->GetKnownSchemeTags(scheme.qbs.name);

    // An exception here leaves the function before a record is returned, so the caller never gets
    // one without its picture.
    const gfx::Image picture = taker_->TakeSnapshot(scheme);
    skin.snapshot.name = "Snapshot";
    skin.snapshot.mimetype = "image/png";
    // Save is given the MIME type, so that has to be set first.
    picture.Save(skin.snapshot.data, skin.snapshot.mimetype);
    skin.snapshot.timestamp = static_cast<int>(std::time(nullptr));
    return skin;
}

Scheme SchemeAdapter::ToScheme(const Skin& skin) const {
    Scheme scheme;
    scheme.name = skin.name;
    for (const SkinComponent& stored : skin.components) {
        const SchemeComponent component = ToSchemeComponent(stored);
        if (component.name.empty() || component.data.empty())
            continue;
        // If a record holds several files of one kind, the last scheme file and the last
        // bitmap-path file win, while of images with the same name the first stays, because insert
        // does not replace.
        switch (component.kind) {
        case SchemeComponent::SchemeFile:
            scheme.qbs = component;
            break;
        case SchemeComponent::BitmapPathFile:
            scheme.qbb = component;
            break;
        case SchemeComponent::ImageFile:
            scheme.images.insert(component);
            break;
        default:
            break;
        }
    }
    // Missing or unfamiliar values fall back to 0: type neither, style simple, orientation none.
    // The word "none" is not in the orientation list and reaches 0 by that fallback.
    scheme.type = MetaNumber(skin.meta, "Type", {{"dropdown", 1}, {"tree", 2}, {"unknown", 0}}, 0);
    scheme.style = MetaNumber(skin.meta, "Style", {{"simple", 0}, {"bitmap", 1}}, 0);
    scheme.orientation = MetaNumber(skin.meta, "Orientation", {{"horizontal", 1}, {"vertical", 2}}, 0);
    return scheme;
}

SkinComponent SchemeAdapter::ToSkinComponent(const SchemeComponent& component) {
    SkinComponent result;
    result.name = component.name;
    result.data = component.data;
    result.timestamp = component.timestamp;
    switch (component.kind) {
    case SchemeComponent::SchemeFile:
        result.mimetype = kQbsType;
        break;
    case SchemeComponent::BitmapPathFile:
        result.mimetype = kQbbType;
        break;
    case SchemeComponent::ImageFile:
        result.mimetype = ImageType(component.name);
        break;
    default:
        break;  // no type: the database refuses such a component
    }
    return result;
}

SchemeComponent SchemeAdapter::ToSchemeComponent(const SkinComponent& component) {
    SchemeComponent result;
    result.name = component.name;
    result.data = component.data;
    result.timestamp = component.timestamp;
    // The two scheme types must match exactly. Images are recognised by their prefix in any case,
    // so "IMAGE/bmp" is an image too.
    if (component.mimetype == kQbsType)
        result.kind = SchemeComponent::SchemeFile;
    else if (component.mimetype == kQbbType)
        result.kind = SchemeComponent::BitmapPathFile;
    else if (boost::algorithm::istarts_with(component.mimetype, "image/"))
        result.kind = SchemeComponent::ImageFile;
    else
        result.kind = SchemeComponent::Other;
    return result;
}

namespace {

// Returns a reference into the skin's own list, valid only while the skin lives and its components
// are not changed. The first match counts.
const SkinComponent& FirstOfType(const Skin& skin, const char* type, const char* message) {
    for (const SkinComponent& component : skin.components)
        if (component.mimetype == type)
            return component;
    throw SchemeAdapter::Exception(message);
}

}  // namespace

const SkinComponent& SkinComponents::GetQbs() const {
    return FirstOfType(*skin_, kQbsType, "unable to access qbs component");
}

const SkinComponent& SkinComponents::GetQbb() const {
    return FirstOfType(*skin_, kQbbType, "unable to access qbb component");
}
