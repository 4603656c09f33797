// The sense vocabularies, as the writer's guide lists them: lower case, each
// list in its published order and size, repeats included (a repeated term
// counts once, see senses.ts). A term of four or more letters matches every word
// beginning with it; a shorter term matches only the whole word.
import type { Sense } from './senses';

const list = (terms: string): readonly string[] => terms.split(', ');

export const VOCABULARIES: Readonly<Record<Sense, readonly string[]>> = {
  sight: list(
    'see, saw, look, watch, glimpse, spot, notice, gaze, stare, glance, peer, observe, view, squint, blink, scan, survey, eye, regard, inspect, behold, blind, dark, light, glow, gleam, shimmer, flicker, flash, sparkle, shine, bright, brilliant, dim, faint, pale, vivid, luminous, dazzle, blur, shadow, silhouette, illuminate, lit, murky, hazy, foggy, misty, transparent, opaque, colour, color, red, orange, yellow, green, blue, pink, black, white, grey, gray, brown, golden, silver, crimson, scarlet, azure, ebony, ivory, sunlight, moonlight, lamplight, firelight, shade, outline, figure, visible, invisible, landscape, horizon, sky, cloud, movement, motion, gesture, expression, glitter, dazzling, luminous, radiant, shaded, silhouette, tinted, streaked, dappled, mottled, translucent, iridescent, opaque, ghostly, vivid, smile, frown, scowl, wince, grimace, smirk, grin, tears, flame, ember, candle, lantern, torch, dawn, dusk, twilight, sunset, sunrise, glare, loom, appeared, emerged, vanished, disappeared, purple, violet, amber, teal, navy, olive, maroon, rust, copper, bronze',
  ),
  sound: list(
    'hear, listen, sound, noise, silence, quiet, voice, whisper, murmur, shout, yell, scream, cry, laugh, sigh, moan, groan, hum, sing, ring, echo, rumble, thunder, crash, bang, crack, snap, click, tap, knock, thud, pound, drum, tick, buzz, hiss, creak, squeak, rustle, shuffle, scrape, drip, splash, rush, roar, howl, wail, screech, chime, music, melody, rhythm, loud, muffled, deafen, ringing, audible, acoustic, whistle, clatter, clang, toll, grumble, babble, chatter, drone, whir, hoot, bark, chirp, crackle, sizzle, patter, throb, jangle, clunk, boom, thump, grunt, shriek, bellow, whimper, clap, stomp, slam, rattle, reverberate, resonate, chant, silent, still, spoke, said, called, muttered, mumbled, stammered, gasped, coughed, sneeze, snore, footstep, heartbeat, exhaled, inhaled, rain, wind, storm, thunder',
  ),
  smell: list(
    'smell, sniff, scent, odour, odor, aroma, fragrance, perfume, stench, reek, waft, whiff, acrid, musty, stale, pungent, foul, putrid, rotten, decay, smoke, smoky, burnt, earthy, floral, woody, pine, cedar, lavender, rose, vanilla, cinnamon, coffee, ammonia, bleach, gasoline, petrol, fetid, rank, fragrant, aromatic, stink, stank, stunk, dank, mildew, incense, brine, sewage, antiseptic, dusty, fresh, perfumed, reeking, malodour, fusty, rancid, sour, heady, intoxicating, herbal, spiced, inhale, exhale, sweat, blood, tobacco, leather, rust, mud, grass, ocean, sea',
  ),
  taste: list(
    'taste, flavour, flavor, bitter, sweet, sour, salty, savory, savoury, metallic, bland, rich, tangy, acrid, spicy, mild, tart, acidic, chalky, creamy, oily, swallow, sip, bite, chew, lick, tongue, palate, gulp, devour, nausea, aftertaste, saccharine, rancid, delicious, revolting, mouthful, salivate, savour, relish, peppery, briny, umami, astringent, cloying, mouth, gag, vomit, queasiness, sugary, honeyed, brackish, vinegary, syrupy, parched, thirst, eat, ate, drink, drank, hunger, hungry, thirsty, nibble, gnaw, munch, slurp, feast, starve, meal, swallowed, tasted, dined',
  ),
  touch: list(
    'feel, felt, touch, grip, grasp, hold, press, squeeze, stroke, brush, rub, pat, scratch, caress, rough, smooth, hard, cold, chill, warm, hot, sting, prickle, sharp, blunt, heavy, weight, pressure, tight, loose, numb, pain, ache, throb, tingle, itch, pierce, slippery, sticky, wet, dry, grainy, texture, surface, tremble, shake, vibrate, pulse, sweat, goosebump, shiver, tender, raw, bruise, sore, taut, rigid, limp, coarse, silky, bristle, velvet, gritty, damp, tepid, scald, freeze, slack, tense, stiff, supple, languid, lithe, chafe, scrape, graze, lurch, jolt, jab, clutch, finger, fingers, fingertip, thumb, palm, knuckle, wrist, skin, lips, cheek, forehead, shoulder, spine, temple, jaw, lean, reach, grab, pull, push, lift, trace, nestle, curl, wrap, cradle, clench, clasp, tuck, pull, drape, press, hair, breath, comb, finger',
  ),
};

