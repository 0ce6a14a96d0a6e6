/*
 * Keeps two parallel lists, the placed scene objects and the item views found on them, so that one
 * index names the same item in both. Adding copies a template, places it, finds its view, records
 * both and then calls OnItemAdded; removing runs its hook first, then destroys the object and
 * drops both entries. OnCreate loads templates by path and, in a copied list, rebuilds the views
 * from the copied objects. Derived lists extend the two hooks and rely on the indexes staying in
 * step.
 */
#pragma once
// A list view: one item object per data entry, instantiated from a template
// under the list's own object. Items are never recycled: a removed item's
// object is destroyed and the next one is a fresh copy of the template.
//
// T is the item view (a component class or an interface), TData the data of
// an entry, TId the id items answer to. An item view destroyed by someone else
// reads as none in ItemList and is skipped by the removal callbacks.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/db/TypeName.h"
#include "data/records/TemplateData.h"
#include "foundation/logging/CoreLogger.h"
#include "foundation/scene/SceneObjectExtensions.h"
#include "kernel/application/GameApplication.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "contracts/presentation/IAssetManager.h"
#include "presentation/views/IGenericListData.h"
#include "presentation/views/IIdentifiable.h"

namespace Zintar {

// T needs a virtual function, since the list uses dynamic_cast on a T* to reach the item
// interfaces. A view that is not a Component reads as none.
template <class T = engine::Component, class TData = std::any, class TId = std::string>
class GenericViewList : public engine::CopyableComponent<GenericViewList<T, TData, TId>> {
public:
    using ItemAction = std::function<void(T*)>;

    GenericViewList() = default;
    // A copy (a template copied with Instantiate) keeps the templates and the
    // placed items, pointed at their copies; callbacks and item views are its own.
    GenericViewList(const GenericViewList& other)
        : engine::CopyableComponent<GenericViewList<T, TData, TId>>(other),
          templateDataFirst(other.templateDataFirst),
          templateData(other.templateData),
          itemObjectList(other.itemObjectList) {}
    GenericViewList& operator=(const GenericViewList&) = delete;

    // Swaps the references taken over by the copy constructor for their copies. Without this the
    // new list would keep pointing at the source list's items and would destroy them in Reset.
    void RemapReferences(const engine::CloneMap& map) override {
        for (auto& item : itemObjectList) item = map.Find(item.Get());
        templateDataFirst.itemTemplate = map.Find(templateDataFirst.itemTemplate.Get());
        templateData.itemTemplate = map.Find(templateData.itemTemplate.Get());
    }

    TemplateData templateDataFirst;
    TemplateData templateData;
    std::vector<SceneObjectRef> itemObjectList;
    ItemAction ItemAddedAction = [](T*) {};
    ItemAction ItemRemovedAction = [](T*) {};

    // A destroyed view stays in the result as null, so positions match item indexes and callers
    // must test each pointer.
    std::vector<T*> ItemList() const {
        std::vector<T*> views;
        views.reserve(itemList_.size());
        for (const auto& item : itemList_) views.push_back(item.Get());
        return views;
    }

    T* AddItem() {
        engine::SceneObject* itemGo = AddItemGo();
        if (!itemGo) return nullptr;
        itemGo->transform().SetParent(&this->transform(), false);
        T* view = SceneObjectExtensions::GetComponentOrInterface<T>(*itemGo);
        if (!view) {
            CoreLogger::LogError("GenericViewList", [&] {
                return "AddItem " + itemGo->name() + " missing component " + PlainTypeName(typeid(T));
            });
            // The copy is already placed under the list, so it would stay in the scene without an
            // index if it were not destroyed here.
            engine::Destroy(itemGo);
            return nullptr;
        }
        // Both lists grow before the hook runs, so a callback can already find the item by index
        // or by object.
        itemList_.push_back(ItemRef(view));
        itemObjectList.emplace_back(itemGo);
        OnItemAdded(view, itemGo);
        return view;
    }

    T* AddItem(TData data) {
        T* view = AddItem();
        // When AddItem fails, the cast of null gives null and SetData is skipped. OnItemAdded has
        // already run at this point, so added callbacks see the view before its data.
        if (auto* receiver = dynamic_cast<IGenericListData<TData>*>(view)) receiver->SetData(std::move(data));
        return view;
    }

    void SetItems(const std::vector<TData>& data) {
        Reset();
        AddItems(data);
    }
    void AddItems(const std::vector<TData>& data) {
        for (const auto& entry : data) AddItem(entry);
    }

    int GetItemIndexById(TId id) const {
        // The first match wins when ids repeat. Destroyed views and views without IIdentifiable
        // are passed over.
        for (std::size_t i = 0; i < itemList_.size(); ++i) {
            auto* identifiable = dynamic_cast<IIdentifiable<TId>*>(itemList_[i].Get());
            if (identifiable && identifiable->Identify(id)) return static_cast<int>(i);
        }
        return -1;
    }
    T* GetItemById(TId id) const {
        const int index = GetItemIndexById(std::move(id));
        return index < 0 ? nullptr : itemList_[static_cast<std::size_t>(index)].Get();
    }
    void RemoveItemById(TId id) {
        const int index = GetItemIndexById(std::move(id));
        if (index >= 0) RemoveItemAt(index);
    }

    void RemoveItemAt(int index) {
        if (index < 0 || index >= static_cast<int>(itemList_.size())) return;
        const auto i = static_cast<std::size_t>(index);
        T* view = itemList_[i].Get();
        // itemObjectList is public and could be shorter than itemList_, hence the bounds test here
        // and at the erase.
        engine::SceneObject* itemGo = i < itemObjectList.size() ? itemObjectList[i].Get() : nullptr;
        // The hook runs while the object and both entries still exist, so listeners can be
        // detached and indexes looked up. For a view destroyed elsewhere the hook is skipped, but
        // its entries still go.
        if (view && itemGo) OnItemRemoved(view, itemGo);
        if (itemGo) engine::Destroy(itemGo);
        itemList_.erase(itemList_.begin() + index);
        if (i < itemObjectList.size()) itemObjectList.erase(itemObjectList.begin() + index);
    }

    void Reset() {
        // Going backwards, each removal takes the last entry and shifts nothing: three items go as
        // 2, 1, 0. The signed counter starts at -1 for an empty list, which skips the loop.
        for (int i = static_cast<int>(itemList_.size()) - 1; i >= 0; --i) RemoveItemAt(i);
    }

    void LoadTemplate(const std::string& path) {
        // A repeated path returns early only while its template is alive, so a failed load is
        // tried again on the next call. Items already placed are left as they are.
        if (path == templateData.itemTemplatePath && templateData.itemTemplate) return;
        assetManager_ = KernelAssetManager();
        templateData.itemTemplatePath = path;
        templateData.itemTemplate = LoadResource(path);
        if (!templateData.itemTemplate)
            CoreLogger::LogError("GenericViewList", [&] { return "LoadPrefab cannot find prefab " + path; });
    }

    // A new copy of the next item's template, neither placed nor registered.
    engine::SceneObject* AddItemGo() {
        // The first-item template counts only while the list is empty. With both templates set,
        // three added items use templateDataFirst, templateData, templateData; after Reset the
        // next one uses templateDataFirst again.
        engine::SceneObject* itemTemplate = itemList_.empty() && templateDataFirst.itemTemplate
                                                ? templateDataFirst.itemTemplate.Get()
                                                : templateData.itemTemplate.Get();
        if (!itemTemplate) {
            CoreLogger::LogError("GenericViewList", "AddItemGo missing prefab");
            return nullptr;
        }
        return engine::Instantiate(*itemTemplate);
    }

protected:
    // Engine hook: the list's creation step.
    void OnCreate() override {
        // Without an application nothing is loaded, and objects already in itemObjectList are not
        // registered as items.
        if (!GameApplication::Instance()) return;
        assetManager_ = KernelAssetManager();
        HandleLoadTemplate(templateDataFirst);
        HandleLoadTemplate(templateData);
        // Items added before creation are already registered; going on would enter their objects a
        // second time.
        if (!itemList_.empty()) return;
        for (const auto& ref : itemObjectList) {
            engine::SceneObject* itemGo = ref.Get();
            T* view = itemGo ? SceneObjectExtensions::GetComponentOrInterface<T>(*itemGo) : nullptr;
            // An object without a view still takes a slot, so index i keeps meaning
            // itemObjectList[i]; only the hook is skipped.
            itemList_.push_back(ItemRef(view));
            if (view) OnItemAdded(view, itemGo);
        }
    }

    void OnDestroyed() override {
        // Reset comes first so that the removal callbacks still fire; clearing the actions then
        // releases whatever they captured.
        Reset();
        ItemAddedAction = nullptr;
        ItemRemovedAction = nullptr;
    }

    virtual void OnItemAdded(T* itemView, engine::SceneObject* itemGo) {
        (void)itemGo;
        // Calling an empty std::function throws, and OnDestroyed or a caller may have set the
        // action to null.
        if (ItemAddedAction) ItemAddedAction(itemView);
    }
    virtual void OnItemRemoved(T* itemView, engine::SceneObject* itemGo) {
        (void)itemGo;
        if (ItemRemovedAction) ItemRemovedAction(itemView);
    }

    // The object of the item at that index, or none.
    engine::SceneObject* ItemObjectAt(int index) const {
        if (index < 0 || index >= static_cast<int>(itemObjectList.size())) return nullptr;
        return itemObjectList[static_cast<std::size_t>(index)].Get();
    }
    // Counts destroyed views too, since their entries stay until they are removed.
    int ItemCount() const { return static_cast<int>(itemList_.size()); }
    int IndexOfObject(const engine::SceneObject* object) const {
        // A destroyed entry reads as null, so without the test on object a null argument would
        // match it.
        for (std::size_t i = 0; i < itemObjectList.size(); ++i)
            if (object && itemObjectList[i].Get() == object) return static_cast<int>(i);
        return -1;
    }

    std::shared_ptr<AssetManagement::IAssetManager> assetManager_;

private:
    // A view held with its component's liveness, so a destroyed item reads as none.
    class ItemRef {
    public:
        explicit ItemRef(T* view) : view_(view), component_(dynamic_cast<engine::Component*>(view)) {}
        T* Get() const { return component_ ? view_ : nullptr; }

    private:
        T* view_;
        engine::Ref<engine::Component> component_;
    };

    static std::shared_ptr<AssetManagement::IAssetManager> KernelAssetManager() {
        IGameApplication* kernel = GameApplication::Instance();
        return kernel ? kernel->AssetManager() : nullptr;
    }
    engine::SceneObject* LoadResource(const std::string& path) {
        return assetManager_ ? assetManager_->template GetResource<engine::SceneObject>(path, false) : nullptr;
    }
    void HandleLoadTemplate(TemplateData& data) {
        // A template set directly wins over its path, and an entry with neither is left alone
        // without an error.
        if (data.itemTemplate || data.itemTemplatePath.empty()) return;
        data.itemTemplate = LoadResource(data.itemTemplatePath);
        if (!data.itemTemplate)
            CoreLogger::LogError("GenericViewList",
                                 [&] { return "LoadPrefab cannot find prefab " + data.itemTemplatePath; });
    }

    std::vector<ItemRef> itemList_;
};

}  // namespace Zintar
