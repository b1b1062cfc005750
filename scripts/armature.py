#!/usr/bin/env python3
"""Builds an armature's export file from its readable sources, and the list
of still pictures to compose from it (which the armature_stills tool poses
with the game's own player).

  armature.py export SOURCE_DIR ART_DIR OUT.ExportJson [--stills STILLS.json]

SOURCE_DIR holds armature.json (bones and parts) and one JSON file per
animation (any depth below it); ART_DIR holds the part pictures as SVG.
The source format is described in assets/animation/README.md. Only the
standard library is used.
"""
import json
import math
import os
import re
import sys

TWEENS = {"step": "step", "linear": "linear", "in": "ease_in", "out": "ease_out", "inout": "ease_in_out"}
CHANNELS = ("x", "y", "rot", "sx", "sy", "alpha", "color", "show", "z")


class SourceError(Exception):
    pass


def fail(where, what):
    raise SourceError(f"{where}: {what}")


# ---------------------------------------------------------------- reading

def read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except json.JSONDecodeError as e:
        fail(path, f"not valid JSON: {e}")


def svg_size(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    m = re.search(r'viewBox="\s*([-\d.]+)[\s,]+([-\d.]+)[\s,]+([\d.]+)[\s,]+([\d.]+)\s*"', text)
    if not m:
        fail(path, "has no viewBox")
    return float(m.group(3)), float(m.group(4))


def number(where, v):
    if isinstance(v, bool) or not isinstance(v, (int, float)) or not math.isfinite(v):
        fail(where, f"{v!r} is not a number")
    return v


class Armature:
    def __init__(self, source_dir, art_dir):
        self.source_dir = source_dir
        self.art_dir = art_dir
        path = os.path.join(source_dir, "armature.json")
        src = read_json(path)
        self.name = src.get("name") or fail(path, "needs a name")
        self.box = src.get("box", [100, 100])
        self.fps = src.get("fps", 30)
        self.blend = src.get("blend", 0.2)
        self.blink_bones = src.get("blink", {})
        self.bones = []
        self.by_name = {}
        for b in src.get("bones", []):
            self.add_bone(b, path, owner=None)
        self.animations = []
        for root, dirs, files in os.walk(source_dir):
            dirs.sort()
            for f in sorted(files):
                if f.endswith(".json") and os.path.join(root, f) != path and f != "pictures.json":
                    self.load_animation(os.path.join(root, f))
        names = {}
        for a in self.animations:
            if a["name"] in names:
                fail(a["file"], f"animation {a['name']!r} is also in {names[a['name']]}")
            names[a["name"]] = a["file"]
        for a in self.animations:
            for b in a["show"]:
                if b not in self.by_name:
                    fail(a["file"], f"shows unknown bone {b!r}")
            self.resolve_tracks(a)

    def add_bone(self, b, where, owner):
        name = b.get("name") or fail(where, "a bone needs a name")
        w = f"{where}: bone {name!r}"
        if name in self.by_name:
            fail(w, f"is declared twice (also in {self.by_name[name]['where']})")
        parent = b.get("parent")
        if parent and parent not in self.by_name:
            fail(w, f"has unknown parent {parent!r} (parents come first)")
        at = b.get("at", [0, 0])
        bone = {
            "name": name, "parent": parent, "where": where, "owner": owner,
            "view": b.get("view", "prop" if owner else "front"),
            "x": number(w, at[0]), "y": number(w, at[1]),
            "rot": number(w, b.get("rot", 0)),
            "sx": number(w, b.get("sx", b.get("scale", 1))), "sy": number(w, b.get("sy", b.get("scale", 1))),
            "z": number(w, b.get("z", 0)), "alpha": number(w, b.get("alpha", 1)),
            "displays": [],
        }
        for d in b.get("displays", []):
            if isinstance(d, str):
                d = {"picture": d}
            pic = d.get("picture") or fail(w, "a display needs a picture")
            svg = os.path.join(self.art_dir, os.path.splitext(pic)[0] + ".svg")
            if not os.path.exists(svg):
                fail(w, f"display {pic!r} has no source picture {os.path.basename(svg)}")
            width, height = svg_size(svg)
            pivot = d.get("pivot", [width / 2, height / 2])
            off = d.get("at", [0, 0])
            bone["displays"].append({
                "picture": pic, "svg": svg, "stem": os.path.splitext(pic)[0],
                "width": width, "height": height,
                "px": number(w, pivot[0]), "py": number(w, pivot[1]),
                "x": number(w, off[0]), "y": number(w, off[1]),
                "rot": number(w, d.get("rot", 0)),
                "sx": number(w, d.get("sx", d.get("scale", 1))), "sy": number(w, d.get("sy", d.get("scale", 1))),
            })
        self.bones.append(bone)
        self.by_name[name] = bone

    def load_animation(self, path):
        src = read_json(path)
        name = src.get("name") or fail(path, "needs a name")
        for b in src.get("bones", []):
            self.add_bone(b, path, owner=name)
        frames = number(path, src.get("frames", 0))
        if frames <= 0:
            fail(path, "needs \"frames\" > 0")
        view = src.get("view", "front")
        if view not in ("front", "top"):
            fail(path, f"view {view!r} is neither front nor top")
        self.animations.append({
            "name": name, "file": path, "frames": frames,
            "loop": bool(src.get("loop", True)),
            "fps": number(path, src.get("fps", self.fps)),
            "blend": number(path, src.get("blend", self.blend)),
            "view": view, "show": list(src.get("show", [])),
            "blink": [number(path, f) for f in src.get("blink", [])],
            "tracks_src": src.get("tracks", {}),
            "diary": src.get("diary"),
        })

    def visible(self, anim, bone):
        if bone["owner"] == anim["name"] or bone["name"] in anim["show"]:
            return True
        return bone["owner"] is None and bone["view"] == anim["view"]

    # Source values are relative to the setup pose (x, y, rot added, sx, sy
    # multiplied); the export holds absolute values.
    def resolve_tracks(self, a):
        tracks = {}
        for bone_name, chans in a["tracks_src"].items():
            where = f"{a['file']}: track {bone_name!r}"
            bone = self.by_name.get(bone_name) or fail(where, "names no bone")
            if not self.visible(a, bone) and bone["displays"]:
                fail(where, f"moves a bone this {a['view']} animation does not show (add it to \"show\")")
            out = {}
            for ch, keys in chans.items():
                if ch not in CHANNELS:
                    fail(where, f"unknown channel {ch!r} (one of {', '.join(CHANNELS)})")
                if not isinstance(keys, list):
                    keys = [[0, keys]]
                out[ch] = self.resolve_keys(f"{where}.{ch}", a, bone, ch, keys)
            tracks[bone_name] = out
        for f in a["blink"]:
            bone_name = self.blink_bones.get(a["view"])
            if not bone_name:
                fail(a["file"], f"blinks, but armature.json names no blinking bone for the {a['view']} view")
            self.add_blink(a, tracks.setdefault(bone_name, {}), self.by_name[bone_name], f)
        a["tracks"] = tracks

    def resolve_keys(self, where, a, bone, ch, keys):
        out = []
        last = -1
        for k in keys:
            if not isinstance(k, list) or len(k) < 2:
                fail(where, f"key {k!r} is not [frame, value] or [frame, value, tween]")
            f = number(where, k[0])
            if f < last:
                fail(where, f"key at frame {f} comes after frame {last}")
            if f < 0 or f > a["frames"]:
                fail(where, f"key at frame {f} lies outside 0..{a['frames']}")
            last = f
            v = k[1]
            tween = k[2] if len(k) > 2 else ("step" if ch in ("show", "z") else "inout")
            if isinstance(tween, str) and tween not in TWEENS:
                fail(where, f"unknown tween {tween!r} (one of {', '.join(TWEENS)} or [x1, y1, x2, y2])")
            if ch == "show":
                if v is None:
                    v = -1
                else:
                    stems = [d["stem"] for d in bone["displays"]]
                    if v not in stems:
                        fail(where, f"bone {bone['name']!r} has no picture {v!r} (has {', '.join(stems)})")
                    v = stems.index(v)
            elif ch == "color":
                if not (isinstance(v, str) and re.fullmatch(r"#[0-9a-fA-F]{6}", v)):
                    fail(where, f"{v!r} is not a colour #rrggbb")
            else:
                v = number(where, v)
                if ch in ("x", "y", "rot"):
                    v = bone[{"rot": "rot"}.get(ch, ch)] + v
                elif ch in ("sx", "sy"):
                    v = bone[ch] * v
            out.append([f, v, tween])
        return out

    def add_blink(self, a, chans, bone, f):
        stems = [d["stem"] for d in bone["displays"]]
        base = chans.get("show", [[0, 0, "step"]])
        def at(frame):
            v = base[0][1]
            for k in base:
                if k[0] <= frame:
                    v = k[1]
            return v
        # a quick close: a half-lid on the way reads as a glare at this size
        closed = stems.index(next(s for s in stems if s.endswith("closed")))
        seq = [(f, closed), (f + 3, at(f + 3))]
        keys = [k for k in base if not (f <= k[0] <= f + 3)]
        keys += [[fr, v, "step"] for fr, v in seq if fr <= a["frames"]]
        keys.sort(key=lambda k: k[0])
        chans["show"] = keys

    # ------------------------------------------------------------ export

    # Props of different animations never show at once, so the export gives
    # them shared slot bones (one per parent and rank): a player works out
    # every bone of the armature each frame, shown or not, and the tricks'
    # props would otherwise multiply the cat's bones several times over.
    def slot_plan(self):
        slots, plans = {}, {}
        for a in self.animations:
            props = [b for b in self.bones if b["owner"] == a["name"]]
            props += [self.by_name[n] for n in a["show"] if self.by_name[n]["owner"] not in (None, a["name"])]
            plan, ranks = {}, {}
            for b in props:
                p = b["parent"]
                if p and self.by_name[p]["owner"] is not None:
                    if p not in plan:
                        fail(a["file"], f"shows {b['name']!r} but not its parent {p!r}")
                    parent = plan[p]
                else:
                    parent = p
                rank = ranks.get(parent, 0)
                ranks[parent] = rank + 1
                name = f"prop_{parent or ''}_{rank}"
                slot = slots.setdefault(name, {"parent": parent, "displays": [], "keys": []})
                index = []
                for d in b["displays"]:
                    key = tuple(d[k] for k in ("picture", "px", "py", "x", "y", "rot", "sx", "sy"))
                    if key not in slot["keys"]:
                        slot["keys"].append(key)
                        slot["displays"].append(d)
                    index.append(slot["keys"].index(key))
                plan[b["name"]] = name
                plan[b["name"] + "\0index"] = index
            plans[a["name"]] = plan
        return slots, plans

    def export(self):
        def r(v):
            return round(v, 3) if isinstance(v, float) else v

        def display_json(d):
            disp = {"picture": d["picture"], "width": r(d["width"]), "height": r(d["height"]),
                    "pivot_x": r(d["px"] / d["width"]), "pivot_y": r(1 - d["py"] / d["height"])}
            for k, ek in (("x", "x"), ("y", "y"), ("rot", "rotation"), ("sx", "scale_x"), ("sy", "scale_y")):
                if d[k] != (1 if k in ("sx", "sy") else 0):
                    disp[ek] = r(d[k])
            return disp

        def timeline(ch, keys, index=None):
            tl = []
            for i, (f, v, t) in enumerate(keys):
                if index is not None and v >= 0:
                    v = index[int(v)]
                key = {"frame": r(f), "value": r(v)}
                if ch not in ("show", "z") and i + 1 < len(keys):
                    key["tween"] = TWEENS[t] if isinstance(t, str) else t
                tl.append(key)
            return tl

        slots, plans = self.slot_plan()
        bones = []
        for b in self.bones:
            if b["owner"] is not None:
                continue
            out = {"name": b["name"]}
            if b["parent"]:
                out["parent"] = b["parent"]
            out.update({"x": r(b["x"]), "y": r(b["y"]), "rotation": r(b["rot"]),
                        "scale_x": r(b["sx"]), "scale_y": r(b["sy"]), "z": r(b["z"])})
            if b["alpha"] != 1:
                out["alpha"] = b["alpha"]
            # Only the front view shows by default; the top view is switched
            # on by the animations that use it.
            out["display"] = 0 if (b["view"] == "front" and b["displays"]) else -1
            out["displays"] = [display_json(d) for d in b["displays"]]
            bones.append(out)
        for name, slot in slots.items():
            out = {"name": name}
            if slot["parent"]:
                out["parent"] = slot["parent"]
            out.update({"display": -1, "displays": [display_json(d) for d in slot["displays"]]})
            bones.append(out)

        names = {"x": "x", "y": "y", "rot": "rotation", "sx": "scale_x", "sy": "scale_y",
                 "alpha": "alpha", "color": "color", "show": "display", "z": "z"}
        movs = []
        for a in self.animations:
            timelines = {}
            plan = plans[a["name"]]
            for b in self.bones:
                if b["owner"] is not None or not b["displays"]:
                    continue
                shown = self.visible(a, b)
                if shown != (b["view"] == "front") and "show" not in a["tracks"].get(b["name"], {}):
                    timelines.setdefault(b["name"], {})["display"] = [{"frame": 0, "value": 0 if shown else -1}]
            for bone, chans in a["tracks"].items():
                if bone in plan:
                    continue
                for ch, keys in chans.items():
                    timelines.setdefault(bone, {})[names[ch]] = timeline(ch, keys)
            for prop, slot in plan.items():
                if "\0" in prop:
                    continue
                b, chans = self.by_name[prop], a["tracks"].get(prop, {})
                index = plan[prop + "\0index"]
                out = timelines.setdefault(slot, {})
                # the prop's setup pose, which the slot does not carry
                for ch, neutral in (("x", 0), ("y", 0), ("rot", 0), ("sx", 1), ("sy", 1), ("z", 0), ("alpha", 1)):
                    if ch in chans:
                        out[names[ch]] = timeline(ch, chans[ch])
                    elif b[ch] != neutral:
                        out[names[ch]] = [{"frame": 0, "value": r(b[ch])}]
                if "color" in chans:
                    out["color"] = timeline("color", chans["color"])
                if "show" in chans:
                    out["display"] = timeline("show", chans["show"], index)
                elif index:
                    out["display"] = [{"frame": 0, "value": index[0]}]
            mov = {"name": a["name"], "frame_rate": a["fps"], "duration": a["frames"],
                   "loop": a["loop"], "blend": a["blend"], "bones": timelines}
            # a note for readers (the player ignores it): which slot holds which prop
            props = {k: v for k, v in plan.items() if "\0" not in k}
            if props:
                mov["props"] = props
            movs.append(mov)
        return {
            "format": "mofutama-armature", "version": 1,
            "generator": "scripts/armature.py from assets/animation/" + self.name,
            "armature_data": [{"name": self.name, "bones": bones}],
            "animation_data": [{"name": self.name, "mov_data": movs}],
        }

    # ------------------------------------------------------------ stills

    def layer(self, name, where):
        """A backdrop or overlay of a still: pictures/ beside the sources
        first (not a part, so not rendered on its own), then the art folder."""
        for d in (os.path.join(self.source_dir, "pictures"), self.art_dir):
            if os.path.exists(os.path.join(d, name)):
                return os.path.abspath(os.path.join(d, name))
        fail(where, f"no layer {name!r} in pictures/ or the art folder")

    def stills(self, export_path):
        """What the stills tool composes (pictures.json beside armature.json,
        plus each animation's "diary" entry), checked and with every file
        resolved: the tool poses them with the game's own player."""
        found = []
        p = os.path.join(self.source_dir, "pictures.json")
        if os.path.exists(p):
            found += [(s, p) for s in read_json(p)]
        found += [(dict(a["diary"], animation=a["name"]), a["file"]) for a in self.animations if a["diary"]]
        names = {a["name"] for a in self.animations}
        out = []
        for still, where in found:
            name = still.get("name") or fail(where, "a picture needs a name")
            w = f"{where}: picture {name!r}"
            if still.get("animation") not in names:
                fail(w, f"shows no animation of {self.name} ({still.get('animation')!r})")
            entry = {"name": name, "where": where, "animation": still["animation"],
                     "frame": number(w, still.get("frame", 0)),
                     "size": [number(w, v) for v in still.get("size", [180, 180])],
                     "zoom": number(w, still.get("zoom", 1)),
                     "offset": [number(w, v) for v in still.get("offset", [0, 0])],
                     "rot": number(w, still.get("rot", 0))}
            if "colour" in still:
                if not (isinstance(still["colour"], str) and re.fullmatch(r"#[0-9a-fA-F]{6}", still["colour"])):
                    fail(w, f"colour {still['colour']!r} is not #rrggbb")
                entry["colour"] = still["colour"]
            if "clip" in still:
                entry["clip"] = number(w, still["clip"])
            for key in ("under", "over", "cut"):
                entry[key] = [self.layer(n, w) for n in still.get(key, [])]
            out.append(entry)
        parts = {}
        for b in self.bones:
            for d in b["displays"]:
                parts[d["picture"]] = os.path.abspath(d["svg"])
        return {"armature": self.name, "export": os.path.abspath(export_path), "box": self.box,
                "parts": parts, "animations": [a["name"] for a in self.animations], "stills": out}


def write(path, text):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return   # unchanged: keeps its time, so nothing is rendered again
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


def option(args, name, default):
    if name in args:
        i = args.index(name)
        v = args[i + 1]
        del args[i:i + 2]
        return type(default)(v)
    return default


def main(argv):
    args = list(argv[1:])
    stills = option(args, "--stills", "")
    if len(args) != 4 or args[0] != "export":
        print(__doc__, file=sys.stderr)
        return 2
    arm = Armature(args[1], args[2])
    write(args[3], json.dumps(arm.export(), ensure_ascii=False, separators=(",", ":")) + "\n")
    if stills:
        write(stills, json.dumps(arm.stills(args[3]), ensure_ascii=False, indent=1) + "\n")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except SourceError as e:
        print(f"armature.py: {e}", file=sys.stderr)
        sys.exit(1)
