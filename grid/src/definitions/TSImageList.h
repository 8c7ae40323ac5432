// Image lists shared by grids (named, numbered pictures for picture cells),
// the link a grid registers with one, and the routine that draws a bitmap
// into a picture cell.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "graphics.h"
#include "persistent.h"
#include "types.h"
#include "variant.h"

class TtsBaseGrid;

namespace brimo {

class TtsImageListComponent;

// An image entry as the grid uses it.
class TtsImageEntry : public Object {
 public:
  virtual Bitmap* GetBitmap() = 0;
  virtual std::string GetName() = 0;
  virtual std::string GetGroupName() = 0;
  virtual bool HasTransparentColor() = 0;
  virtual TColor GetTransparentColor() = 0;
  virtual int GetImageId() = 0;
  // "group.name" when the entry has a group, else the name.
  std::string DisplayName();
};

class TtsImageLink : public Persistent {
 public:
  TtsImageLink() = default;
  ~TtsImageLink() override;
  TtsImageListComponent* ImageList() const { return imageList_; }
  void SetImageList(TtsImageListComponent* c);
  virtual void ItemChanged(TtsImageEntry*) {}
  virtual void ListChanged() {}

 private:
  friend class TtsImageListComponent;
  TtsImageListComponent* imageList_ = nullptr;
};

// A grid repaints itself whole when an image or the list changes.
class TtsGridImageLink : public TtsImageLink {
 public:
  explicit TtsGridImageLink(TtsBaseGrid* g) : Grid(g) {}
  TtsBaseGrid* Grid;
  void ItemChanged(TtsImageEntry*) override;
  void ListChanged() override;
};

// Abstract; the operations a descendant leaves out raise EAbstractError.
// Keys: an integer index, a display name, or a key from GetNextKey/GetPriorKey.
class TtsImageListComponent : public Component {
 public:
  using Component::Component;
  virtual void AddLink(TtsImageLink* link);
  virtual void RemoveLink(TtsImageLink* link);
  virtual TtsImageEntry* GetImage(const Variant& key);
  virtual std::string GetListId();
  virtual int IndexOfImageId(int id);
  virtual bool HasImage(const Variant& key);
  virtual int IndexOfName(const std::string& name);
  virtual bool GetNextKey(const Variant& key, Variant& next);
  virtual bool GetPriorKey(const Variant& key, Variant& prior);

 protected:
  static void BindLink(TtsImageLink* link, TtsImageListComponent* c) { link->imageList_ = c; }
};

// A small concrete list: entries own their bitmaps; keys are indexes.
class TtsSimpleImageList : public TtsImageListComponent {
 public:
  struct Entry : TtsImageEntry {
    std::unique_ptr<Bitmap> Bmp = std::make_unique<Bitmap>();
    std::string Name, Group;
    TColor Transparent = clNotSetColor;
    int Id = 0;
    Bitmap* GetBitmap() override { return Bmp.get(); }
    std::string GetName() override { return Name; }
    std::string GetGroupName() override { return Group; }
    bool HasTransparentColor() override { return Transparent != clNotSetColor; }
    TColor GetTransparentColor() override { return Transparent; }
    int GetImageId() override { return Id; }
  };
  static constexpr TColor clNotSetColor = 0x1FFFFFFF;
  using TtsImageListComponent::TtsImageListComponent;
  ~TtsSimpleImageList() override;
  std::string ListId = "images";
  Entry* AddImage(const std::string& name, int w, int h, const std::string& group = "");
  void ChangeImage(int index);
  void AddLink(TtsImageLink* link) override;
  void RemoveLink(TtsImageLink* link) override;
  TtsImageEntry* GetImage(const Variant& key) override;
  std::string GetListId() override { return ListId; }
  int IndexOfImageId(int id) override;
  bool HasImage(const Variant& key) override { return GetImage(key) != nullptr; }
  int IndexOfName(const std::string& name) override;
  bool GetNextKey(const Variant& key, Variant& next) override;
  bool GetPriorKey(const Variant& key, Variant& prior) override;
  int Count() const { return static_cast<int>(entries_.size()); }

 private:
  int IndexOfKey(const Variant& key);
  std::vector<TtsImageLink*> links_;
  std::vector<std::unique_ptr<Entry>> entries_;
};

// Where a picture lands in a cell: the destination D inside rect and the
// source part S of the bitmap, per the picture options.
struct PicturePlacement {
  Rect Dest, Source;
};
PicturePlacement PictureGeometry(const Rect& rect, int bitmapWidth, int bitmapHeight, bool center,
                                 bool stretch, bool shrink, bool keepAspectRatio);

// Fills rect with the canvas brush and draws the bitmap's part S scaled into
// D; pixels of transparentColor are not drawn unless it is $1FFFFFFF. An
// empty bitmap only fills the rect.
void DrawPicture(Canvas& canvas, const Rect& rect, const Bitmap* bitmap, TColor transparentColor,
                 bool center, bool stretch, bool shrink, bool keepAspectRatio);

}  // namespace brimo
