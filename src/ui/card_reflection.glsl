// The scenario's light reflected on a card: a faint sheen over the card and a brighter band that
// sweeps across it at `phase`, strongest on the frame's metal, weaker on the background.
uniform vec4 reflection_color = vec4(0.0);
uniform sampler2D frame_mask;
uniform sampler2D background_mask;
uniform float phase = 0.0;

void main() {
    vec4 frame = texture(frame_mask, UV);
    vec4 ground = texture(background_mask, UV);
    float metal = frame.a * dot(frame.rgb, vec3(0.299, 0.587, 0.114));
    float mask = clamp(max(metal * 1.4, ground.a * 0.45), 0.0, 1.0);
    float position = mix(-0.35, 1.35, phase);
    float across = UV.x * 0.7 + UV.y * 0.3;
    float band = exp(-pow((across - position) / 0.09, 2.0));
    float alpha = reflection_color.a * mask * (0.3 + band * 1.6);
    FRAG_COLOR = vec4(reflection_color.rgb, clamp(alpha, 0.0, 1.0) * COLOR.a);
}
