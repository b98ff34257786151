/*
 * Loads lists of images from a resource block: finds the block, reads its exclusive flag, a count
 * and one name per member, then takes each member from the image pool or loads it, and appends it
 * with Add. A shared list keeps its members in pool 1, while an exclusive list loads its own
 * copies and deletes them in its destructor. Each failure is shown once: here, by the member's own
 * loader, or by the caller (5, 21, and 6 without a file).
 */
#include "imaging/ImageList.h"

#include <memory>

#include "FileIO/CResourcePool.h"
#include "FileIO/ResourceLoading.h"
#include "FileIO/gCFile.h"
#include "FileIO/gCResourceIndex.h"
#include "foundation/AppServices.h"
#include "foundation/Utf8.h"
#include "imaging/detail/ShowFailure.h"

namespace {

// Pool 1 holds images, 8-bit images and image lists.
constexpr int32_t kImagePool = 1;

// Texts passed to ShowFailure; each failure is shown with eResourceReadError or with the error it
// returned.
constexpr const char* kListLoadFailed = "Image list failed to load from resources.";
constexpr const char* kNamesFailed = "Error reading entry names";
constexpr const char* kAddFailed = "Error adding entry";

// A list's block that could not be found: shown when there is a file to
// look in, but for a block that is not there and a lack of memory, which
// are the caller's to show.
error LocateFailed(error e, const gCFile* file) {
    // Without a file nothing is shown, so the 6 for a missing file reaches the caller unshown.
    if (file && e != eResourceNotFound && e != eOutOfMemory) {
        ShowFailure(eResourceReadError, kListLoadFailed);
    }
    return e;
}

// Null when there are no application services, and Add then answers 1 for a shared list.
CResourcePool* ImagePool() {
    CAppServices* app = CAppServices::Get();
    return app ? app->GetResourcePool(kImagePool) : nullptr;
}

} // namespace

// Only an exclusive list owns its members; those of a shared list are left to the pool. The loop
// runs on the member m_nIndex, not on a local.
template <class Image, uint32_t Tag> gCImageListT<Image, Tag>::~gCImageListT() {
    if (m_fExclusive) {
        for (m_nIndex = 0; m_nIndex < m_aImages.GetSize(); ++m_nIndex) {
            delete m_aImages[m_nIndex];
        }
    }
}

template <class Image, uint32_t Tag> error gCImageListT<Image, Tag>::Add(Image* image) {
    if (!image) {
        return eBadParameter;
    }
    // A member of a shared list enters the pool before the array, so a 5 from the append leaves it
    // pooled but not listed.
    if (!m_fExclusive && !image->IsPooled()) {
        CResourcePool* pool = ImagePool();
        if (!pool) {
            return eGenericFailure;
        }
        const error e = pool->Add(image);
        if (e != eNoError) {
            return e;
        }
    }
    if (m_aImages.Add(image) != eNoError) {
        return eOutOfMemory;
    }
    // LoadFoundBlock reads this mark to know that a failed Add has not handed a fresh image over.
    image->SetPooled(1);
    return eNoError;
}

template <class Image, uint32_t Tag>
error gCImageListT<Image, Tag>::GetFromRes(int32_t id, gCFile* file, gCResourceIndex* index) {
    const error e = LocateFromRes(id, file, index);
    // A failed search goes to LocateFailed; on success the block is read from where LocateFromRes
    // left the file.
    return e != eNoError ? LocateFailed(e, file) : LoadFoundBlock(file);
}

template <class Image, uint32_t Tag>
error gCImageListT<Image, Tag>::GetFromRes(const gCString& name, gCFile* file,
                                           gCResourceIndex* index) {
    const error e = LocateFromRes(name, file, index);
    return e != eNoError ? LocateFailed(e, file) : LoadFoundBlock(file);
}

template <class Image, uint32_t Tag> error gCImageListT<Image, Tag>::LoadFoundBlock(gCFile* file) {
    int32_t exclusive = 0;
    // The flag is taken before any member is read, so a later failure leaves the list with the
    // block's flag.
    error e = file->ReadInt32(exclusive);
    if (e != eNoError) {
        ShowFailure(eResourceReadError, "Error reading exclusivity");
        return e;
    }
    m_fExclusive = exclusive != 0 ? 1 : 0;
    int32_t count = 0;
    // A name takes at least its line end: 4 bytes.
    e = ReadPayloadCount(file, count, 4);
    if (e != eNoError) {
        ShowFailure(eResourceReadError, "Error reading number of entries");
        return e;
    }
    gCArray<gCString> names;
    // All names are read before any member is looked up, so a short or unreadable name list adds
    // no member. A 5 from sizing the array is not shown.
    if (names.SetSize(count) != eNoError) {
        return eOutOfMemory;
    }
    for (int32_t i = 0; i < count; ++i) {
        e = file->ReadString(names[i]);
        if (e != eNoError) {
            if (e != eOutOfMemory) {
                ShowFailure(eResourceReadError, kNamesFailed);
            }
            return e;
        }
        // Names are read with their line end, which must go before the pool lookup and the load by
        // name.
        DropLineEnd(names[i]);
    }
    // Each failure is shown once: a member that is not there by its name
    // here, a member that cannot be read by its own loader, a lack of
    // memory by the caller.
    for (int32_t i = 0; i < count; ++i) {
        const gCString& name = names[i];
        Image* image = nullptr;
        bool fresh = false;
        // Only a shared list looks in the pool; an exclusive list always loads its own copy.
        if (!m_fExclusive) {
            CAppServices* app = CAppServices::Get();
            image = app ? dynamic_cast<Image*>(app->FindResourceByName(kImagePool, name)) : nullptr;
        }
        if (!image) {
            e = Image::LoadFromRes(name, file, nullptr, image);
            if (e == eOutOfMemory) {
                return e;
            }
            if (e != eNoError) {
                // A member that does not load answers 22 whatever its own error was, but it is
                // shown by name only when its loader did not show it, such as a block that is not
                // there (21).
                if (!ImageLoadShownItself(e)) {
                    ShowFailure(eResourceNotFound, gStringToUtf8(name).c_str());
                }
                return eResourceReadError;
            }
            fresh = true;
        }
        e = Add(image);
        if (e != eNoError) {
            // Only an image loaded here and held by no pool or list is deleted; a pooled one stays
            // with the pool.
            if (fresh && !image->IsPooled()) {
                delete image;
            }
            if (e != eOutOfMemory) {
                ShowFailure(e, kAddFailed);
            }
            return e;
        }
    }
    return eNoError;
}

// Instantiations for the 32-bit and 8-bit lists, whose members are defined only in this file.
template class gCImageListT<CImage, kResImageListTag>;
template class gCImageListT<CImage8, kResImageList8Tag>;

gCImageList* gCImageList::CreateFromRes(int32_t id, gCFile* file, gCResourceIndex* index) {
    return CreateFromResource<gCImageList>(id, file, index, 1);
}

gCImageList* gCImageList::CreateFromRes(const gCString& name, gCFile* file,
                                        gCResourceIndex* index) {
    return CreateFromResource<gCImageList>(name, file, index, 1);
}

error gCImageList::LoadFromRes(const gCString& name, gCFile* file, gCResourceIndex* index,
                               gCImageList*& made) {
    return LoadFromResource(made, name, file, index, 1);
}

gCImageList8* gCImageList8::CreateFromRes(int32_t id, gCFile* file, gCResourceIndex* index) {
    return CreateFromResource<gCImageList8>(id, file, index, 1);
}

gCImageList8* gCImageList8::CreateFromRes(const gCString& name, gCFile* file,
                                          gCResourceIndex* index) {
    return CreateFromResource<gCImageList8>(name, file, index, 1);
}

error gCImageList8::LoadFromRes(const gCString& name, gCFile* file, gCResourceIndex* index,
                                gCImageList8*& made) {
    return LoadFromResource(made, name, file, index, 1);
}
