#!/usr/bin/env python3
"""scripts/armature.py on small hand-made sources: what it writes into the
export file and the stills file, and that a fault in a source stops it with
the file and the field named. The stills tool (ARMATURE_STILLS, set by the
build) composes from what it writes."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "armature.py")

PART = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}"><rect width="{w}" height="{h}"/></svg>'

ARMATURE = {
    "name": "bot", "box": [40, 40], "fps": 24, "blend": 0.1,
    "blink": {"front": "eyes"},
    "bones": [
        {"name": "root", "at": [0, -20]},
        {"name": "body", "parent": "root", "z": 1, "displays": [{"picture": "body.png", "pivot": [10, 20]}]},
        {"name": "arm", "parent": "body", "at": [8, 12], "rot": 50, "sx": 2, "z": 2,
         "displays": ["arm.png"]},
        {"name": "eyes", "parent": "body", "at": [0, 16], "z": 3,
         "displays": ["eyes_open.png", "eyes_half.png", "eyes_closed.png"]},
        {"name": "top", "view": "top", "z": 1, "displays": ["arm.png"]},
    ],
}

WAVE = {
    "name": "wave", "frames": 24, "blink": [10],
    "bones": [{"name": "flag", "parent": "arm", "at": [0, 10], "z": 9, "displays": ["arm.png"]}],
    "tracks": {
        "arm": {"rot": [[0, 0], [12, 10, "out"], [24, 0]], "sx": 1.5},
        "body": {"y": [[0, 0], [6, 4, "linear"], [12, 0, [0.2, 0, 0.8, 1]], [24, 0]]},
    },
}


class Sources:
    def __init__(self, armature=ARMATURE, animations=(WAVE,)):
        self.dir = tempfile.TemporaryDirectory()
        root = self.dir.name
        self.src = os.path.join(root, "src")
        self.art = os.path.join(root, "art")
        os.makedirs(self.src)
        os.makedirs(self.art)
        for name, (w, h) in {"body": (20, 20), "arm": (4, 10), "eyes_open": (10, 4),
                             "eyes_half": (10, 4), "eyes_closed": (10, 4)}.items():
            with open(os.path.join(self.art, name + ".svg"), "w") as f:
                f.write(PART.format(w=w, h=h))
        self.write("armature.json", armature)
        for a in animations:
            self.write(a["name"] + ".json", a)

    def write(self, name, data):
        with open(os.path.join(self.src, name), "w") as f:
            f.write(data if isinstance(data, str) else json.dumps(data))

    def export(self, stills=False):
        out = os.path.join(self.dir.name, "out", "bot", "bot.ExportJson")
        self.stills = os.path.join(self.dir.name, "out", "bot.stills.json")
        r = subprocess.run([sys.executable, SCRIPT, "export", self.src, self.art, out]
                           + (["--stills", self.stills] if stills else []), capture_output=True, text=True)
        data = None
        if r.returncode == 0:
            with open(self.stills if stills else out) as f:
                data = json.load(f)
        return r, data


def bones_of(data):
    return {b["name"]: b for b in data["armature_data"][0]["bones"]}


def animation(data, name):
    return next(m for m in data["animation_data"][0]["mov_data"] if m["name"] == name)


class ExportTest(unittest.TestCase):
    def setUp(self):
        self.sources = Sources()
        self.addCleanup(self.sources.dir.cleanup)
        r, self.data = self.sources.export()
        self.assertEqual(r.returncode, 0, r.stderr)

    def test_bones_carry_setup_pose_and_displays_their_size_and_pivot(self):
        bones = bones_of(self.data)
        self.assertEqual(bones["arm"]["parent"], "body")
        self.assertEqual((bones["arm"]["x"], bones["arm"]["y"], bones["arm"]["rotation"]), (8, 12, 50))
        body = bones["body"]["displays"][0]
        # pivot given in SVG pixels from the top-left: (10, 20) of a 20 x 20 box
        self.assertEqual((body["width"], body["height"], body["pivot_x"], body["pivot_y"]), (20, 20, 0.5, 0))
        self.assertEqual(bones["eyes"]["displays"][2]["picture"], "eyes_closed.png")

    def test_only_the_front_view_shows_at_setup(self):
        bones = bones_of(self.data)
        self.assertEqual(bones["body"]["display"], 0)
        self.assertEqual(bones["top"]["display"], -1)

    def test_props_go_to_shared_slots_that_their_animation_poses_and_switches_on(self):
        bones = bones_of(self.data)
        self.assertNotIn("flag", bones)
        slot = bones["prop_arm_0"]
        self.assertEqual((slot["parent"], slot["display"]), ("arm", -1))
        self.assertEqual([d["picture"] for d in slot["displays"]], ["arm.png"])
        flag = animation(self.data, "wave")["bones"]["prop_arm_0"]
        self.assertEqual(flag["display"], [{"frame": 0, "value": 0}])
        self.assertEqual((flag["y"], flag["z"]), ([{"frame": 0, "value": 10}], [{"frame": 0, "value": 9}]))
        self.assertEqual(animation(self.data, "wave")["props"], {"flag": "prop_arm_0"})

    def test_a_slot_serves_the_props_of_several_animations(self):
        sources = Sources(animations=(WAVE, dict(WAVE, name="wave2", bones=[
            {"name": "flag2", "parent": "arm", "at": [0, 5], "displays": ["eyes_open.png"]}]),
            {"name": "still", "frames": 4, "show": ["flag"]}))
        self.addCleanup(sources.dir.cleanup)
        r, data = sources.export()
        self.assertEqual(r.returncode, 0, r.stderr)
        slot = bones_of(data)["prop_arm_0"]
        self.assertEqual([d["picture"] for d in slot["displays"]], ["arm.png", "eyes_open.png"])
        self.assertEqual(animation(data, "wave2")["bones"]["prop_arm_0"]["display"], [{"frame": 0, "value": 1}])
        # an animation showing another's prop poses it as its owner does
        self.assertEqual(animation(data, "still")["bones"]["prop_arm_0"]["y"], [{"frame": 0, "value": 10}])

    def test_track_values_are_relative_to_the_setup_pose(self):
        arm = animation(self.data, "wave")["bones"]["arm"]
        self.assertEqual([k["value"] for k in arm["rotation"]], [50, 60, 50])
        self.assertEqual(arm["scale_x"], [{"frame": 0, "value": 3}])
        body = animation(self.data, "wave")["bones"]["body"]
        self.assertEqual([k["value"] for k in body["y"]], [0, 4, 0, 0])

    def test_tweens_are_written_in_the_export_names_and_the_last_key_has_none(self):
        m = animation(self.data, "wave")
        self.assertEqual([k.get("tween") for k in m["bones"]["arm"]["rotation"]], ["ease_in_out", "ease_out", None])
        self.assertEqual([k.get("tween") for k in m["bones"]["body"]["y"]],
                         ["ease_in_out", "linear", [0.2, 0, 0.8, 1], None])

    def test_a_blink_closes_the_eyes_quickly_and_opens_them_again(self):
        eyes = animation(self.data, "wave")["bones"]["eyes"]["display"]
        self.assertEqual([(k["frame"], k["value"]) for k in eyes], [(0, 0), (10, 2), (13, 0)])

    def test_animation_header(self):
        m = animation(self.data, "wave")
        self.assertEqual((m["frame_rate"], m["duration"], m["loop"], m["blend"]), (24, 24, True, 0.1))


class PicturesTest(unittest.TestCase):
    def sources(self, still):
        wave = dict(WAVE, diary={"name": "zWave.png", "frame": 6, "clip": 18})
        s = Sources(animations=(wave,))
        self.addCleanup(s.dir.cleanup)
        s.write("pictures.json", [still])
        return s

    # The diary's entry and pictures.json both end in the stills file, every
    # layer found and named by its whole path, so the tool needs no sources.
    def test_the_stills_file_lists_every_still_with_its_layers_found(self):
        s = self.sources({"name": "plain.png", "animation": "wave", "under": ["arm.svg"], "colour": "#112233"})
        r, stills = s.export(stills=True)
        self.assertEqual(r.returncode, 0, r.stderr)
        by_name = {p["name"]: p for p in stills["stills"]}
        self.assertEqual(sorted(by_name), ["plain.png", "zWave.png"])
        self.assertEqual(by_name["plain.png"]["under"], [os.path.join(os.path.abspath(s.art), "arm.svg")])
        self.assertEqual(by_name["plain.png"]["colour"], "#112233")
        self.assertEqual((by_name["zWave.png"]["frame"], by_name["zWave.png"]["clip"]), (6, 18))
        self.assertEqual(stills["parts"]["arm.png"], os.path.join(os.path.abspath(s.art), "arm.svg"))

    STILL_FAULTS = [
        ("missing layer", {"name": "x.png", "animation": "wave", "under": ["gone.svg"]}, "no layer 'gone.svg'"),
        ("unknown animation", {"name": "x.png", "animation": "dance"}, "shows no animation of bot ('dance')"),
        ("bad colour", {"name": "x.png", "animation": "wave", "colour": "red"}, "colour 'red' is not #rrggbb"),
        ("no name", {"animation": "wave"}, "a picture needs a name"),
    ]

    def test_each_fault_in_a_still_is_named_with_its_file(self):
        for what, still, message in self.STILL_FAULTS:
            with self.subTest(what):
                r, _ = self.sources(still).export(stills=True)
                self.assertEqual(r.returncode, 1, r.stderr)
                self.assertIn("pictures.json", r.stderr)
                self.assertIn(message, r.stderr)

    # A still may be cut to its picture's rounded frame, so props running off
    # the edge keep the frame's corners; without "clip" nothing is cut.
    @unittest.skipUnless(os.environ.get("ARMATURE_STILLS"), "the build's stills tool is not named")
    def test_a_clipped_still_is_cut_to_a_rounded_frame_and_others_are_not(self):
        s = self.sources({"name": "plain.png", "animation": "wave"})
        r, _ = s.export(stills=True)
        self.assertEqual(r.returncode, 0, r.stderr)
        out = os.path.join(s.dir.name, "pictures")
        r = subprocess.run([os.environ["ARMATURE_STILLS"], s.stills, out], capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(os.path.join(out, "zWave.svg")) as f:
            clipped = f.read()
        with open(os.path.join(out, "plain.svg")) as f:
            plain = f.read()
        self.assertIn('<clipPath id="zWave-clip"><rect width="180" height="180" rx="18"/></clipPath>', clipped)
        self.assertIn('clip-path="url(#zWave-clip)"', clipped)
        self.assertNotIn("clip-path", plain)
        # the cat itself is there: one placed part per shown bone
        self.assertEqual(plain.count("<g class=\"part\" transform=\"matrix("), 4)


class SourceFaultTest(unittest.TestCase):
    def sources(self, *args):
        s = Sources(*args)
        self.addCleanup(s.dir.cleanup)
        return s

    CASES = [
        ("unknown parent", {"bones": ARMATURE["bones"] + [{"name": "x", "parent": "nobody"}]}, None,
         "armature.json", "unknown parent 'nobody'"),
        ("picture without SVG", {"bones": ARMATURE["bones"] + [{"name": "x", "displays": ["gone.png"]}]}, None,
         "armature.json", "gone.svg"),
        ("bone declared twice", {"bones": ARMATURE["bones"] + [{"name": "arm"}]}, None,
         "armature.json", "bone 'arm': is declared twice"),
        ("key out of order", None, {"tracks": {"arm": {"rot": [[0, 0], [12, 1], [6, 2]]}}},
         "wave.json", "arm'.rot: key at frame 6 comes after frame 12"),
        ("key past the end", None, {"tracks": {"arm": {"rot": [[0, 0], [30, 1]]}}},
         "wave.json", "outside 0..24"),
        ("unknown channel", None, {"tracks": {"arm": {"spin": 3}}}, "wave.json", "unknown channel 'spin'"),
        ("unknown tween", None, {"tracks": {"arm": {"rot": [[0, 0, "bouncy"], [24, 0]]}}},
         "wave.json", "unknown tween 'bouncy'"),
        ("unknown picture shown", None, {"tracks": {"eyes": {"show": "eyes_wink"}}},
         "wave.json", "no picture 'eyes_wink'"),
        ("track of an unknown bone", None, {"tracks": {"paw": {"rot": 3}}}, "wave.json", "'paw': names no bone"),
        ("moving a bone of the other view", None, {"tracks": {"top": {"rot": 3}}}, "wave.json", "does not show"),
        ("no length", None, {"frames": 0}, "wave.json", "needs \"frames\" > 0"),
        ("not a number", None, {"tracks": {"arm": {"rot": [[0, "ten"]]}}}, "wave.json", "'ten' is not a number"),
    ]

    def test_each_fault_stops_the_export_naming_file_and_field(self):
        for what, arm_change, anim_change, file, message in self.CASES:
            with self.subTest(what):
                sources = self.sources(dict(ARMATURE, **(arm_change or {})), (dict(WAVE, **(anim_change or {})),))
                r, _ = sources.export()
                self.assertEqual(r.returncode, 1, r.stderr)
                self.assertIn(file, r.stderr)
                self.assertIn(message, r.stderr)

    def test_two_animations_of_one_name_are_refused(self):
        sources = self.sources()
        sources.write("again.json", dict(WAVE, bones=[]))
        r, _ = sources.export()
        self.assertEqual(r.returncode, 1)
        self.assertIn("animation 'wave' is also in", r.stderr)

    def test_a_file_that_is_not_json_is_named(self):
        sources = self.sources()
        sources.write("broken.json", "{\"name\": ")
        r, _ = sources.export()
        self.assertEqual(r.returncode, 1)
        self.assertIn("broken.json: not valid JSON", r.stderr)


if __name__ == "__main__":
    unittest.main()
