// Lights a card's character art in its owner's colour: a rim along the figure's edge, a glow
// rising from the bottom of the window, and a bright band that sweeps across once a card lands.
uniform vec4 owner_colour = vec4(0.329, 0.729, 1.0, 1.0);
uniform float light_strength = 0.52;
// Position of the sweep along the diagonal; outside about -0.3..1.3 it is off the picture.
uniform float sheen_progress = 1.75;

void main() {
    vec4 base = texture(TEXTURE, UV) * COLOR;
    vec2 step_uv = TEXTURE_PIXEL_SIZE * 4.0;
    float around = 0.0;
    around += texture(TEXTURE, UV + vec2(step_uv.x, 0.0)).a;
    around += texture(TEXTURE, UV - vec2(step_uv.x, 0.0)).a;
    around += texture(TEXTURE, UV + vec2(0.0, step_uv.y)).a;
    around += texture(TEXTURE, UV - vec2(0.0, step_uv.y)).a;
    around *= 0.25;
    // Inside the figure near its outline, and a soft halo just outside it.
    float rim = base.a * (1.0 - around) * 2.0 + (1.0 - base.a) * around * 0.8;
    float rise = smoothstep(0.35, 1.0, UV.y) * base.a;
    float light = clamp(rim * 0.9 + rise * 0.35, 0.0, 1.0) * light_strength;

    float diagonal = (UV.x + UV.y) * 0.5;
    float band = 1.0 - smoothstep(0.0, 0.09, abs(diagonal - sheen_progress));
    vec3 sheen = mix(vec3(1.0), owner_colour.rgb, 0.35) * band * 0.75 * base.a;

    vec3 rgb = base.rgb + owner_colour.rgb * light + sheen;
    float alpha = max(base.a, (1.0 - base.a) * around * 0.8 * light_strength);
    FRAG_COLOR = vec4(min(rgb, vec3(1.0)), alpha);
}
