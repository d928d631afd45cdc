// The sample's living pieces: a waving hero skeleton and troops marching in a ring, each drawn with
// the frames of the direction it walks in.
import { Engine, Quorvalin, Skeleton } from 'host';

const Sprites = Quorvalin.Framework.SpriteAsset;

function textAsset(key: string): Engine.TextAsset | null {
  const ref = Quorvalin.AssetManager.AssetMgr.Instance?.LoadAssetSync(key, 2);
  const asset = ref?.Asset ?? null;
  if (!asset) console.log(`asset ${key} is missing`);
  return asset as Engine.TextAsset | null;
}

/// The hero of the skeleton file Art/Hero/hero.skel, waving at (x, y).
export function spawnHero(x: number, y: number): Skeleton.SkeletonAnimation | null {
  const file = textAsset('Art/Hero/hero.skel');
  const picture = textAsset('Art/Hero/hero.png');
  if (!file || !picture) return null;
  const texture = new Engine.Texture2D(1, 1);
  texture.LoadImage(picture.Bytes());
  texture.Filter = Engine.FilterMode.Point;
  const data = Skeleton.SkeletonData.Parse(file.Text, 'Art/Hero/hero.skel', new Map([['hero', texture]]));
  const hero = new Engine.SceneObject('Hero');
  hero.GetTransform().Position = new Engine.Vector3(x, y, 0);
  const skeleton = hero.AddComponent(Skeleton.SkeletonAnimation) as Skeleton.SkeletonAnimation;
  skeleton.Initialize(data);
  let waves = 0;
  skeleton.AnimationState!.OnEvent.add(() => {
    waves += 1;
    if (waves % 5 === 1) console.log(`the hero waves (${waves})`);
  });
  skeleton.AnimationState!.SetAnimationByName(0, 'wave', true);
  return skeleton;
}

/// `count` troops marching round a ring of `radius` about (x, y); returns the step that moves them.
export function spawnTroops(count: number, x: number, y: number, radius: number): (time: number) => void {
  const troops: Quorvalin.Framework.SpriteAsset.SpriteAnim[] = [];
  for (let i = 0; i < count; i++) {
    const clip = new Sprites.SpriteAnimClip('walk', 0.15, true);
    clip.AllFrames = [0, 1, 2, 3, 4, 5, 6, 7].map((d) => ({
      Mirror: false,
      AtlasFilePath: `Troop/walk_${d}.atlas`,
      SpriteCount: 4,
    }));
    const object = new Engine.SceneObject(`Troop ${i}`);
    const anim = object.AddComponent(Sprites.SpriteAnim) as Quorvalin.Framework.SpriteAsset.SpriteAnim;
    anim.Animations = [clip];
    anim.Scale = new Engine.Vector2(2.5, 2.5);
    anim.Play('walk', null);
    troops.push(anim);
  }
  return (time: number) => {
    troops.forEach((anim, i) => {
      const phase = time * 0.5 + (i / count) * Math.PI * 2;
      anim.Position = new Engine.Vector2(x + Math.cos(phase) * radius, y + Math.sin(phase) * radius * 0.6);
      anim.Direction = new Engine.Vector2(-Math.sin(phase), Math.cos(phase) * 0.6);
    });
  };
}
