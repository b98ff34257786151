#pragma once
// The loading convention of every resource class.
//
// A class T derives from gCResourceObject and offers
//     error GetFromRes(int32_t id, gCFile* file, gCResourceIndex* index);
//     error GetFromRes(const gCString& name, gCFile* file, gCResourceIndex* index);
// which call LocateFromRes and then read the payload at the file's position.
// A failed GetFromRes returns its error; what it leaves in the object is
// stated by each class. The factories below never hand out an object whose
// load failed.
// Its static CreateFromRes forms return CreateFromResource<T>(...), and a
// class that shares its objects through an application pool returns
// CreateSharedFromResource<T>(pool, ...). A caller that needs the load's
// error (to tell whether the loader has shown a failure) uses the Load
// forms, which answer it beside the object.

#include <new>
#include <utility>

#include "FileIO/CResourcePool.h"
#include "FileIO/gCResourceObject.h"
#include "foundation/AppServices.h"
#include "foundation/gCString.h"

class gCFile;
class gCResourceIndex;

// A new T made from the given constructor arguments and loaded by id or
// name: 0 with the object in made, else made null and GetFromRes's error
// (the object deleted), or 5 when the object cannot be made.
template <typename T, typename Key, typename... Args>
error LoadFromResource(T*& made, const Key& key, gCFile* file, gCResourceIndex* index,
                       Args&&... args) {
    made = nullptr;
    T* object = new (std::nothrow) T(std::forward<Args>(args)...);
    if (!object) {
        return eOutOfMemory;
    }
    if (const error e = object->GetFromRes(key, file, index); e != eNoError) {
        delete object;
        return e;
    }
    made = object;
    return eNoError;
}

// The same object, or null when it cannot be made or does not load.
template <typename T, typename Key, typename... Args>
T* CreateFromResource(const Key& key, gCFile* file, gCResourceIndex* index, Args&&... args) {
    T* made = nullptr;
    // Null tells the failure: this form's callers ask for no reason.
    (void)LoadFromResource(made, key, file, index, std::forward<Args>(args)...);
    return made;
}

inline gCResourceObject* FindPooledResource(CAppServices& app, int32_t pool, int32_t id) {
    return app.FindResourceByID(pool, id);
}
inline gCResourceObject* FindPooledResource(CAppServices& app, int32_t pool, const gCString& name) {
    return app.FindResourceByName(pool, name);
}

// The application pool's object of class T with that id or name, or else a
// new one loaded and added to that pool, which owns it: 0 with the object
// in made, else made null and the error of LoadFromResource, the pool's
// when it cannot take the object (5), or 21 when there is no such pool to
// share it through (nothing is loaded then). An object of another class
// under the same id or name does not count as found.
template <typename T, typename Key, typename... Args>
error LoadSharedFromResource(T*& made, int32_t pool, const Key& key, gCFile* file,
                             gCResourceIndex* index, Args&&... args) {
    made = nullptr;
    CAppServices* app = CAppServices::Get();
    if (!app) {
        return eResourceNotFound;
    }
    if (T* found = dynamic_cast<T*>(FindPooledResource(*app, pool, key))) {
        made = found;
        return eNoError;
    }
    CResourcePool* target = app->GetResourcePool(pool);
    if (!target) {
        return eResourceNotFound;
    }
    T* object = nullptr;
    if (const error e = LoadFromResource(object, key, file, index, std::forward<Args>(args)...);
        e != eNoError) {
        return e;
    }
    if (const error e = target->Add(object); e != eNoError) {
        delete object;
        return e;
    }
    made = object;
    return eNoError;
}

// The same object, or null when it does not load or cannot be pooled.
template <typename T, typename Key, typename... Args>
T* CreateSharedFromResource(int32_t pool, const Key& key, gCFile* file, gCResourceIndex* index,
                            Args&&... args) {
    T* made = nullptr;
    // Null tells the failure: this form's callers ask for no reason.
    (void)LoadSharedFromResource(made, pool, key, file, index, std::forward<Args>(args)...);
    return made;
}
