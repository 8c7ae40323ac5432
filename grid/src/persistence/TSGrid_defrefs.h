// A grid's references to definition components (its mask definitions, image
// list and date-time definitions, and the date-time definitions of its
// columns, rows and cells) and to its report component as component streams
// store them: by the Name of
// the component among the components of the grid's Owner, the form both
// live on.
//
// Writing: a reference is written when the component is a named component
// of that owner; any other (none, unnamed, of another owner, or a grid
// without an owner) is not written, since no reader could find it again.
// Reading: the owner's component of the read name is referenced at once.
// When the owner holds no component of that name yet (it is read or made
// after the grid), the reference stays empty and waits: a component of that
// name joining the owner, or taking that name in it, fills it in. A name
// that never comes leaves the reference empty; the rest of the stream reads
// as usual. A component of the name but of another kind gives an empty
// reference. Setting a waiting reference in any other way forgets the name.
//
// The owner must outlive the grid. The date-time references are counted on
// the grid's date-time link through their setters, so a read or a late
// fill-in counts exactly the references the grid ends up with.
#pragma once
#include <functional>
#include <string>
#include "persistent.h"

class TtsBaseGrid;

// Which reference of a grid a name is for.
enum TtsDefRefSlot : int {
  drMaskDefs = 1,
  drImageList = 2,
  drGridDateTimeDef = 3,
  drColDateTimeDef = 4,   // of a data column
  drRowDateTimeDef = 5,   // of a data row
  drCellDateTimeDef = 6,  // of a cell (data column, data row)
  drGridReport = 7,
  drColComboDatasource = 8,  // of a bound data column
};

// The component whose components the grid's references name: its Owner (a
// combo list grid: its owner grid's).
brimo::Component* DefRefRoot(const TtsBaseGrid& g);

// The name a stream stores for a reference of the grid to c; empty when it
// is not written.
std::string DefRefName(const TtsBaseGrid& g, const brimo::Object* c);

// A name read from a stream for a reference of the grid. setNow sets the
// reference on its holder (with the component found, or none); the slot and
// position say where a name that has to wait is filled in later.
void ReadDefRef(TtsBaseGrid& g, TtsDefRefSlot slot, int dataCol, int dataRow,
                const std::string& name, const std::function<void(brimo::Component*)>& setNow);

// Forgets the name waiting for one reference (it was set otherwise), or
// every name waiting for the grid's references.
void ForgetWaitingDefRef(const TtsBaseGrid& g, TtsDefRefSlot slot, int dataCol = 0,
                         int dataRow = 0);
void ForgetWaitingDefRefs(const TtsBaseGrid& g);
// How many of the grid's references wait for a component.
int WaitingDefRefCount(const TtsBaseGrid& g);

// Where a holder's reference lies: its grid and, for a column, row or
// cell, its data position (0 where it has none).
struct TtsDefRefPlace {
  TtsBaseGrid* Grid = nullptr;
  int DataCol = 0, DataRow = 0;
};

// A reference property of a stream table (holder H, component class C):
// copied as a reference, streamed by name as above.
template <class H, class C>
brimo::PropInfo& AddDefRefProp(brimo::PropTable& t, const std::string& name, TtsDefRefSlot slot,
                               std::function<C*(H&)> get, std::function<void(H&, C*)> set,
                               std::function<TtsDefRefPlace(H&)> place) {
  brimo::PropBuilder<H> b{t};
  brimo::PropInfo& p = b.Ref(
      name, [get](H& h) -> brimo::Object* { return get(h); },
      [set](H& h, brimo::Object* o) { set(h, dynamic_cast<C*>(o)); });
  p.RefName = [get, place](void* o) {
    H& h = *static_cast<H*>(o);
    return DefRefName(*place(h).Grid, get(h));
  };
  p.SetRefName = [set, place, slot](void* o, const std::string& n) {
    H& h = *static_cast<H*>(o);
    const TtsDefRefPlace at = place(h);
    ReadDefRef(*at.Grid, slot, at.DataCol, at.DataRow, n,
               [&](brimo::Component* c) { set(h, dynamic_cast<C*>(c)); });
  };
  return p;
}
